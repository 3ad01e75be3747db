// hostile_shots OUT_DIR: the hostile creatures near the spawn of the first
// planet, each seen from a few metres: zombie_night.png (a zombie climbing
// out at night), guard_awake.png (a gunner standing guard), bolt.png (a
// burst in flight), bolt_reflected.png (a bolt a saber sent back, pale) and
// ragdoll_at_rest.png (a guard's thrown body lying still), spiders.png (one
// dormant, one awake), comet.png and derelict_site.png. Exit code 1 without a
// display.
#include <cstdio>
#include <filesystem>
#include <string>

#include <glm/geometric.hpp>

#include "app/fly_scene.h"
#include "creatures/creatures_part.h"
#include "creatures/robot.h"
#include "creatures/spider_bot.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "shot_rig/shot_creature_hero.h"
#include "shot_rig/shot_rig.h"
#include "sky/planet_table.h"
#include "sky/sky.h"
#include "sky/sky_part.h"
#include "world/free_camera.h"
#include "world/world.h"

namespace {

int top_layer(World& w, int face, int i, int j) {
    for (int y = Geom::LAYERS - 1; y >= 0; --y)
        if (w.get_block_ijy(face, i, j, y) != Vox::AIR) return y;
    return -1;
}

glm::dvec3 top_of(World& w, int face, double i, double j) {
    return Geom::direction(face, i + 0.5, j + 0.5) * (Geom::layer_radius(top_layer(w, face, int(i), int(j))) + 1.0);
}

// The time of day with the sun highest (day) or lowest (night) over up.
double time_with_sun(Sky& sky, const glm::dvec3& up, bool high) {
    double best_t = 0.0, best_h = high ? -2.0 : 2.0;
    for (int k = 0; k < 200; ++k) {
        sky.time_of_day = k / 200.0;
        sky.advance(0.0);
        const double h = sky.sun_height(up);
        if (high ? h > best_h : h < best_h) best_h = h, best_t = sky.time_of_day;
    }
    return best_t;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "hostile_shots";
    std::filesystem::create_directories(out);
    std::unique_ptr<ShotRig> rig = ShotRig::open("hostile_shots");
    if (!rig) return 1;
    FlyScene* game = &rig->fly();
    World& w = *game->world();
    CreaturesPart* part = w.part<CreaturesPart>();
    SkyPart* sky_part = w.part<SkyPart>();
    if (!part || !sky_part || !sky_part->sky()) return 1;
    Sky& sky = *sky_part->sky();
    NightZombies& walkers = part->zombies();
    ShotCreatureHero& hero = *new_hero(*part, *game);
    int failures = 0;

    const GeomLocation at = Geom::locate(w.get_spawn_position());
    const glm::dvec3 spawn = w.get_spawn_position();
    const glm::dvec3 up = glm::normalize(spawn);
    game->camera()->place(spawn + up * 6.0, glm::normalize(glm::cross(glm::dvec3(0, 1, 0), up)));
    rig->settle(w, 3);
    auto shoot = [&](const char* name, const glm::dvec3& pos, const glm::dvec3& look, int frames) {
        game->camera()->place(pos, glm::normalize(look - pos));
        rig->settle(w, frames);
        failures += rig->save(out / (std::string(name) + ".png")) ? 0 : 1;
    };
    const auto axes = Geom::grid_axes(at.face, at.i + 0.5, at.j + 0.5);
    const double ci = at.i + 14.0, cj = at.j + 6.0;

    // A zombie at night, just out of the ground and turning to the viewer.
    sky.time_of_day = time_with_sun(sky, up, false);
    sky.advance(0.0);
    const glm::dvec3 zat = top_of(w, at.face, ci, cj);
    Zombie* z = walkers.make_zombie(zat + glm::normalize(zat) * 0.1);
    const glm::dvec3 zcam = zat - axes[0] * 4.0 + axes[2] * 1.0 - axes[1] * 1.6;
    if (z) shoot("zombie_night", zcam, zat + glm::normalize(zat) * 1.1, 50);
    walkers.burrow_all();
    rig->settle(w, 200);

    // The same night: a comet crossing high over the viewer, a third of its way on.
    part->comets().spawn(zcam);
    for (int k = 0; k < 330; ++k) {
        rig->settle(w, 1);
        sky.time_of_day = time_with_sun(sky, up, false);
    }
    if (const auto& c = part->comets().comet())
        shoot("comet", zcam, c->position(), 3);
    else
        ++failures;

    // By day: a gunner awake on guard, looking at the viewer.
    sky.time_of_day = time_with_sun(sky, up, true);
    sky.advance(0.0);
    const glm::dvec3 rat = top_of(w, at.face, ci + 10.0, cj);
    Robot* r = walkers.make_robot(rat + glm::normalize(rat) * 0.1, rat, -1, true);
    if (r) r->stand_up();
    const glm::dvec3 rcam = rat - axes[0] * 4.5 + axes[2] * 1.5 - axes[1] * 1.8;
    if (r) shoot("guard_awake", rcam, rat + glm::normalize(rat) * 1.1, 20);

    // A bolt crossing the view, and one a saber in front of the viewer turned back.
    if (r) {
        // Across the view at eye height, a few metres in front of the viewer.
        const glm::dvec3 ru = glm::normalize(rat);
        glm::dvec3 view = rat - rcam;
        view = glm::normalize(view - ru * glm::dot(view, ru));
        const glm::dvec3 target = rcam + view * 2.0 + glm::normalize(glm::cross(view, ru)) * 3.0;
        walkers.launch_bolt(*r, r->muzzle_point(), target, 0, false);
        game->camera()->place(rcam, glm::normalize(rat + glm::normalize(rat) * 1.1 - rcam));
        rig->settle(w, 6);
        failures += rig->save(out / "bolt.png") ? 0 : 1;
        hero.body = target - glm::normalize(target);
        hero.saber = true;
        walkers.launch_bolt(*r, r->muzzle_point(), target, 0, false);
        rig->settle(w, 9);
        failures += rig->save(out / "bolt_reflected.png") ? 0 : 1;
        hero.body.reset();
        hero.saber = false;
    }

    // A guard's body lying where the crash threw it.
    if (r) r->mark_removed();
    // Thrown out as a crash throws it, tumbling until it lies still and frozen.
    const glm::dvec3 bat = top_of(w, at.face, ci + 10.0, cj + 2.0);
    const glm::dvec3 bup = glm::normalize(bat);
    const uint64_t body = static_cast<CrashGuards*>(part)->lay_body(bat + bup * 0.6, axes[0], glm::normalize(glm::cross(axes[0], bup)), 5);
    for (int k = 0; k < 60 * 12; ++k) {
        rig->settle(w, 1);
        if (const RobotRagdoll* doll = part->ragdoll(body); doll && doll->frozen()) break;
    }
    const glm::dvec3 lies = static_cast<CrashGuards*>(part)->body_position(body).value_or(bat);
    shoot("ragdoll_at_rest", lies - axes[0] * 2.6 + bup * 2.0, lies, 5);

    // A spider crouched dormant beside another that stands awake.
    const glm::dvec3 sat = top_of(w, at.face, ci + 4.0, cj - 6.0);
    const glm::dvec3 sup = glm::normalize(sat);
    SpiderBot* sleeping = walkers.make_spider(sat + sup * 0.1, -1, true);
    const glm::dvec3 sat2 = top_of(w, at.face, ci + 4.0, cj - 8.5);
    SpiderBot* awake = walkers.make_spider(sat2 + glm::normalize(sat2) * 0.1, -1, false);
    if (sleeping && awake) shoot("spiders", sat - axes[0] * 6.0 - axes[1] * 1.2 + sup * 2.2, sat - axes[1] * 1.2, 12);
    if (sleeping) sleeping->mark_removed();
    if (awake) awake->mark_removed();

    // The desert planet's derelict camp, built as the viewer comes near.
    for (int n = 0; n < 6; ++n) {
        const PlanetProfile p = PlanetTable::profile_of(n);
        if (p.derelict.empty()) continue;
        w.load_planet(p);
        const DerelictSite& site = part->derelict();
        if (site.empty()) break;
        const glm::dvec3 su = site.dir();
        const glm::dvec3 view = site.origin() + su * 14.0 - site.basis()[2] * 30.0 + site.basis()[0] * 12.0;
        game->camera()->place(view, glm::normalize(site.origin() - view));
        sky.time_of_day = time_with_sun(sky, su, true);
        sky.advance(0.0);
        for (int k = 0; k < 400 && !part->derelict_node(); ++k) rig->settle(w, 1);
        if (!part->derelict_node()) {
            std::printf("the derelict site was not built\n");
            ++failures;
            break;
        }
        shoot("derelict_site", view, site.origin() + su * 2.0, 20);
        break;
    }
    return failures ? 1 : 0;
}
