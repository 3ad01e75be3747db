// alien_shots OUT_DIR: each alien kind on the planet it lives on, a few
// metres from the viewer by day, one picture a kind and state (the lurker
// shown and cloaked, the guardian asleep, the tunnel hunter up and under its
// mound). Each alien is held as a puppet of the state it shows, turned to
// the viewer. Exit code 1 without a display.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "app/fly_scene.h"
#include "creatures/creatures_part.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "shot_rig/shot_rig.h"
#include "sky/planet_table.h"
#include "sky/sky.h"
#include "sky/sky_part.h"
#include "world/free_camera.h"
#include "world/world.h"

namespace {

// Searches from the outermost layer down and skips water, so the result for a lake is its bed. A
// column with only air and water gives -1.
int top_layer(World& w, int face, int i, int j) {
    for (int y = Geom::LAYERS - 1; y >= 0; --y) {
        const int b = w.get_block_ijy(face, i, j, y);
        if (b != Vox::AIR && b != Vox::WATER) return y;
    }
    return -1;
}

// Adding 0.5 picks the middle of the column, and the extra 1.0 puts the point one unit beyond the
// top layer's radius, where a creature can stand.
glm::dvec3 top_of(World& w, int face, double i, double j) {
    return Geom::direction(face, i + 0.5, j + 0.5) * (Geom::layer_radius(top_layer(w, face, int(i), int(j))) + 1.0);
}

// Tries 200 moments of the day, 0.005 apart, and returns the one with the highest or lowest sun
// over the given spot; on a tie the earliest wins. The sky is left at the last moment tried, so
// the caller must set the returned time and advance the sky again.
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

struct Pose {
    const char* file;
    AlienKind kind;
    int act;        // the state it is held in, as a row's act code
    double away;    // the viewer's distance
};

struct PlanetShots {
    const char* fauna;
    std::vector<Pose> poses;
};

// Poses are grouped by planet so that each planet is loaded once for all its pictures. The fauna
// text must equal the one in the planet's profile, and file names must differ across the whole
// table because the pictures share one folder.
const std::vector<PlanetShots> SHOTS = {
    {"petra",
     {{"crawler", AlienKind::CRAWLER, 0, 1.8},
      {"lurker_shown", AlienKind::LURKER, 0, 3.0},
      {"lurker_cloaked", AlienKind::LURKER, 8, 3.0},
      {"brood", AlienKind::BROOD, 0, 6.0}}},
    {"serdolik",
     {{"resin_walker", AlienKind::RESIN_WALKER, 0, 3.0}, {"guardian_asleep", AlienKind::GUARDIAN, 6, 6.0},
      {"guardian_awake", AlienKind::GUARDIAN, 0, 6.0}}},
    {"kuznya",
     {{"prisoner", AlienKind::PRISONER, 0, 3.0},
      {"hunter_up", AlienKind::HUNTER, 0, 4.5},
      {"hunter_burrowed", AlienKind::HUNTER, 8, 4.0}}},
    {"silva", {{"pale", AlienKind::PALE, 0, 3.5}, {"matriarch", AlienKind::MATRIARCH, 0, 5.5}}},
    {"arida",
     {{"kvarra", AlienKind::KVARRA, 0, 3.5},
      {"kvarra_chief", AlienKind::KVARRA_CHIEF, 0, 4.5},
      {"sand_worm", AlienKind::SAND_WORM, 0, 5.5}}},
};

}  // namespace

// Loads each planet in the table, brings the sun up over its landing point, then poses and
// photographs its aliens one at a time. A failed alien or picture is counted and the run goes on,
// so one fault costs one picture but still gives exit code 1.
int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "alien_shots";
    std::filesystem::create_directories(out);
    std::unique_ptr<ShotRig> rig = ShotRig::open("alien_shots");
    if (!rig) return 1;
    FlyScene* game = &rig->fly();
    World& w = *game->world();
    CreaturesPart* part = w.part<CreaturesPart>();
    SkyPart* sky_part = w.part<SkyPart>();
    if (!part || !sky_part || !sky_part->sky()) return 1;
    Sky& sky = *sky_part->sky();
    int failures = 0;
    for (const PlanetShots& planet : SHOTS) {
        for (int n = 0; n < 16; ++n) {
            const PlanetProfile p = PlanetTable::profile_of(n);
            if (p.fauna != planet.fauna) continue;
            w.load_planet(p);
            break;
        }
        const glm::dvec3 spawn = w.get_spawn_position();
        const glm::dvec3 up = glm::normalize(spawn);
        const GeomLocation at = Geom::locate(spawn);
        const auto axes = Geom::grid_axes(at.face, at.i + 0.5, at.j + 0.5);
        // The camera goes to the landing point and the scene settles there before top_of() reads
        // the ground nearby.
        game->camera()->place(spawn + up * 6.0, axes[0]);
        sky.time_of_day = time_with_sun(sky, up, true);
        sky.advance(0.0);
        rig->settle(w, 30);
        for (const Pose& pose : planet.poses) {
            // Removes the alien of the previous pose, so that each picture shows one alien.
            part->aliens().clear();
            const glm::dvec3 aat = top_of(w, at.face, at.i + 10.0, at.j + 4.0);
            const glm::dvec3 au = glm::normalize(aat);
            // The offsets grow with the distance: for 3.0 the camera stands 3.0 back, 0.75 to the
            // side and 0.4 + 0.36 = 0.76 up.
            const glm::dvec3 cam = aat - axes[0] * pose.away + axes[2] * (pose.away * 0.25) +
                                   au * (0.4 + pose.away * 0.12);
            Alien* a = part->aliens().make_alien(int(pose.kind), aat);
            if (!a) {
                ++failures;
                continue;
            }
            glm::dvec3 to_cam = cam - aat;
            // Taking out the upward part leaves a direction level with the ground, so the alien
            // turns towards the camera without tilting.
            to_cam = glm::normalize(to_cam - au * glm::dot(to_cam, au));
            a->net_puppet = true;
            a->net_aim(aat, to_cam, au, pose.act);
            // Aims at 45 percent of the alien's height, so a tall one and a low one both sit near
            // the middle of the picture.
            game->camera()->place(cam, glm::normalize(aat + au * (alien_spec(pose.kind).height * 0.45) - cam));
            rig->settle(w, 40);
            failures += rig->save(out / (std::string(pose.file) + ".png")) ? 0 : 1;
        }
        part->aliens().clear();
    }
    return failures ? 1 : 0;
}
