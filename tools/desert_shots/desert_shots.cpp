// desert_shots OUT_DIR: kvarra_village.png (the camp of the desert planet
// with its warriors about the tents), worm_lunge.png (a sand worm out of the
// dunes in the middle of its strike), spear.png (a warrior's spear in
// flight) and watcher.png (the watcher peeking from behind a trunk of the
// first planet). Exit code 1 without a display.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include <glm/geometric.hpp>

#include "app/fly_scene.h"
#include "creatures/creatures_part.h"
#include "creatures/kvarra.h"
#include "creatures/sand_worm.h"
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

double time_with_sun(Sky& sky, const glm::dvec3& up) {
    double best_t = 0.0, best_h = -2.0;
    for (int k = 0; k < 200; ++k) {
        sky.time_of_day = k / 200.0;
        sky.advance(0.0);
        if (const double h = sky.sun_height(up); h > best_h) best_h = h, best_t = sky.time_of_day;
    }
    return best_t;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "desert_shots";
    std::filesystem::create_directories(out);
    std::unique_ptr<ShotRig> rig = ShotRig::open("desert_shots");
    if (!rig) return 1;
    FlyScene* game = &rig->fly();
    World& w = *game->world();
    CreaturesPart* part = w.part<CreaturesPart>();
    SkyPart* sky_part = w.part<SkyPart>();
    if (!part || !sky_part || !sky_part->sky()) return 1;
    Sky& sky = *sky_part->sky();
    ShotCreatureHero& hero = *new_hero(*part, *game);
    int failures = 0;
    auto shoot = [&](const char* name, const glm::dvec3& pos, const glm::dvec3& look, int frames) {
        game->camera()->place(pos, glm::normalize(look - pos));
        rig->settle(w, frames);
        failures += rig->save(out / (std::string(name) + ".png")) ? 0 : 1;
    };

    // The watcher, on the first planet's woods by day, seen from where it peeks.
    {
        const glm::dvec3 spawn = w.get_spawn_position();
        const glm::dvec3 up = glm::normalize(spawn);
        sky.time_of_day = time_with_sun(sky, up);
        sky.advance(0.0);
        game->camera()->place(spawn + up * 2.0, glm::normalize(glm::cross(glm::dvec3(0, 1, 0), up)));
        rig->settle(w, 30);
        hero.sees_through_camera = true;
        Watcher* watcher = nullptr;
        for (int n = 0; n < 60 && !watcher; ++n) watcher = part->watchers() ? part->watchers()->spawn() : nullptr;
        if (watcher) {
            const glm::dvec3 wu = glm::normalize(watcher->position());
            // Seen from a few metres off the line from the hero, so it keeps peeking.
            hero.sees_through_camera = false;
            const glm::dvec3 to = watcher->position() - spawn;
            const glm::dvec3 near = watcher->position() - glm::normalize(to - wu * glm::dot(to, wu)) * 7.0 + wu * 1.7;
            shoot("watcher", near, watcher->position() + wu * 1.2, 12);
        } else {
            std::printf("no trunk for the watcher near the spawn\n");
            ++failures;
        }
        if (part->watchers()) part->watchers()->clear();
    }

    for (int n = 0; n < 6; ++n) {
        const PlanetProfile p = PlanetTable::profile_of(n);
        if (p.derelict != "camp") continue;
        w.load_planet(p);
        const DerelictSite& site = part->derelict();
        if (site.empty()) break;
        const glm::dvec3 su = site.dir();
        sky.time_of_day = time_with_sun(sky, su);
        sky.advance(0.0);
        // The village fills as the viewer comes within 220 m; the camp is built within 160 m.
        const glm::dvec3 view = site.origin() + su * 16.0 - site.basis()[2] * 34.0 + site.basis()[0] * 10.0;
        game->camera()->place(view, glm::normalize(site.origin() - view));
        for (int k = 0; k < 600 && !part->derelict_node(); ++k) rig->settle(w, 1);
        rig->settle(w, 30);
        // Warriors keep to their tents while no prey is in sight: the viewer stays beyond it.
        shoot("kvarra_village", view, site.origin() + su * 1.5, 10);

        // A worm on the dunes beyond the camp, surfacing under the viewer and striking.
        // Out on the sand past the camp's ring, with the ground there loaded first.
        const glm::dvec3 far = site.origin() + site.basis()[0] * 45.0 + site.basis()[2] * 45.0;
        game->camera()->place(far + su * 12.0, glm::normalize(far - (far + su * 12.0) + site.basis()[0] * 0.1));
        rig->settle(w, 60);
        const GeomLocation at = Geom::locate(far);
        const glm::dvec3 wat = top_of(w, at.face, at.i, at.j);
        const glm::dvec3 wu = glm::normalize(wat);
        const glm::dvec3 ref = std::abs(wu.y) > 0.95 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 1, 0);
        const glm::dvec3 east = glm::normalize(glm::cross(ref, wu)), north = glm::cross(wu, east);
        // A viewpoint on the ground's top some way off, raised to eye height.
        auto stand = [&](const glm::dvec3& p, double eye) {
            const GeomLocation l = Geom::locate(p);
            return top_of(w, l.face, l.i, l.j) + glm::normalize(p) * eye;
        };
        const glm::dvec3 wcam = stand(wat + east * 3.2, 2.2);
        game->camera()->place(wcam, glm::normalize(wat + wu * 1.5 - wcam));
        rig->settle(w, 40);
        auto* worm = static_cast<SandWorm*>(part->aliens().make_alien(SandWorm::KIND, wat));
        bool lunged = false;
        for (int k = 0; k < 60 * 8 && worm && !lunged; ++k) {
            rig->settle(w, 1);
            lunged = worm->lunge() > 0.2 && worm->lunge() < 0.35;
        }
        if (lunged) {
            const glm::dvec3 side = stand(wat - north * 7.5 + east * 1.0, 2.6);
            // The viewer steps aside to see it; the worm is the prey's, not the camera's.
            game->camera()->place(side, glm::normalize(wat + wu * 2.2 - side));
            rig->settle(w, 1);
            failures += rig->save(out / "worm_lunge.png") ? 0 : 1;
        } else {
            std::printf("the worm never lunged\n");
            ++failures;
        }
        if (worm) worm->mark_removed();

        // A warrior's spear in flight at the viewer, seen from the side.
        const glm::dvec3 kat = stand(wat + east * 14.0, 0.0);
        const glm::dvec3 kcam = wat + wu * 1.7;
        game->camera()->place(kcam, glm::normalize(kat - kcam));
        auto* k = static_cast<Kvarra*>(part->aliens().make_alien(int(AlienKind::KVARRA), kat + wu * 0.3));
        bool flying = false;
        for (int f = 0; f < 60 * 8 && k && !flying; ++f) {
            rig->settle(w, 1);
            flying = !part->aliens().spears().empty() && glm::length(part->aliens().spears()[0].position() - kat) > 5.0;
        }
        if (flying) {
            const glm::dvec3 mid = part->aliens().spears()[0].position();
            const glm::dvec3 side = mid - north * 4.0 + wu * 0.5;
            game->camera()->place(side, glm::normalize(mid - side));
            rig->settle(w, 1);
            failures += rig->save(out / "spear.png") ? 0 : 1;
        } else {
            std::printf("no spear flew\n");
            ++failures;
        }
        break;
    }
    return failures ? 1 : 0;
}
