// sky_shots OUT_DIR: renders the game scene near the spawn under fixed skies
// and writes noon.png, dusk.png, aurora_night.png, night_ground.png, night_storm.png,
// clouds_half.png and space.png. Exit code 1 without a display.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include <glm/geometric.hpp>

#include "shot_rig/shot_rig.h"
#include "app/fly_scene.h"
#include "engine/scene/window.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_tree.h"
#include "planet/geom.h"
#include "sky/cloud_layer.h"
#include "sky/night_look.h"
#include "sky/sky.h"
#include "sky/sky_part.h"
#include "sky/solar_system.h"
#include "sky/storm.h"
#include "sky/weather_fx.h"
#include "world/chunk_pipeline.h"
#include "world/free_camera.h"
#include "world/world.h"
#include "world/world_look.h"

namespace {

// One picture. The position and look are fixed when the table is built, while the set function
// runs just before its picture; whatever depends on the sky that it sets cannot be stored here.
struct Shot {
    const char* name;
    std::function<void()> set;
    glm::dvec3 pos;
    glm::dvec3 look;
    // Counts frames on which no chunk work is waiting, not all frames run.
    int extra_frames = 10;
    // Runs three frames before the picture (a bolt lives 0.6 s).
    std::function<void()> late = {};
};

// The time of day at which the sun stands at height h over `up`, on the
// rising side of the turn.
double time_for_height(Sky& sky, const glm::dvec3& up, double h, bool rising) {
    // Tries 20000 times of day, 0.00005 apart, and keeps the one whose height is nearest to h, so
    // a height the sun never reaches gives the closest it gets. If no time lies on the wanted
    // side, the result is 0. The sky is left at the last time tried, so callers must set their
    // own.
    double best = 0.0, err = 1e9;
    for (int k = 0; k < 20000; ++k) {
        const double t = k / 20000.0;
        sky.time_of_day = t;
        sky.advance(0.0);
        const double e = std::abs(sky.sun_height(up) - h);
        // Looks ten steps ahead to tell whether the sun is climbing or sinking; the time is put
        // back afterwards.
        const double next = [&] {
            sky.time_of_day = t + 0.0005;
            sky.advance(0.0);
            return sky.sun_height(up);
        }();
        sky.time_of_day = t;
        sky.advance(0.0);
        // The sun passes most heights twice a day, and this drops the wrong pass: for dusk, every
        // time at which the sun is still climbing is skipped. A sun that stands still counts as
        // not rising.
        if ((next > sky.sun_height(up)) != rising) continue;
        if (e < err) {
            err = e;
            best = t;
        }
    }
    return best;
}

}  // namespace

// The pictures are taken in table order in one world, and what one sets up stays for the next
// unless it is set again. The roof built for the storm is still there afterwards, as is the chosen
// day. Space comes last because neither its mode nor its far distance is undone.
int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "sky_shots";
    std::filesystem::create_directories(out);
    std::unique_ptr<ShotRig> rig = ShotRig::open("sky_shots");
    if (!rig) return 1;
    FlyScene* game = &rig->fly();
    engine::SceneTree& tree = rig->tree();
    engine::Window* window = &rig->window();
    World& w = *game->world();
    SkyPart& part = *w.part<SkyPart>();
    Sky& sky = *part.sky();
    WeatherFx& fx = *part.weather_fx();
    auto* system = dynamic_cast<SolarSystem*>(game->find_child("SolarSystem"));

    const glm::dvec3 spawn = w.get_spawn_position();
    const glm::dvec3 up = glm::normalize(spawn);
    const glm::dvec3 east = glm::normalize(glm::cross(glm::dvec3(0, 1, 0), up));
    const glm::dvec3 north = glm::cross(up, east);
    sky.from_server = true;  // the weather is set by hand below

    // A night with an aurora on this planet.
    int64_t aurora_night = 0;
    while (NightLook::choose(aurora_night, w.profile.seed).aurora < 0.8 && aurora_night < 5000) ++aurora_night;
    // The second number is a sun height, not an hour: 0.95 is near the top, 0.02 just over the
    // horizon and -0.9 deep below it. The aurora search above stops at day 5000 even if no night
    // reached 0.8.
    const double noon = time_for_height(sky, up, 0.95, true);
    const double dusk = time_for_height(sky, up, 0.02, false);
    const double night = time_for_height(sky, up, -0.9, false);
    // Each row sets all three values, so no weather is carried over from the picture before.
    auto weather = [&](double t, double wx, double heavy) {
        sky.time_of_day = t;
        sky.advance(0.0);
        sky.set_wx(wx);
        fx.heavy = heavy;
    };
    // A roof of planks 4 layers over the ground, 9 x 9 columns whose west
    // edge the camera stands under, looking east past its far edge.
    const int roof_layer = w.surface_layer(up) + 5;
    // With the surface in layer 40 the planks lie in layer 45, leaving 41 to 44 open. It is called
    // only from the storm's row, so the pictures before it have no roof in them.
    auto build_roof = [&] {
        const glm::dvec3 c = glm::normalize(spawn + east * 4.0);
        // Half a metre into the layer keeps rounding from picking the layer below.
        const BlockCell at = Geom::block_at(c * (Geom::layer_radius(roof_layer) + 0.5));
        for (int di = -4; di <= 4; ++di)
            for (int dj = -4; dj <= 4; ++dj) w.set_block_ijy(at.face, at.i + di, at.j + dj, at.y, Vox::PLANKS);
    };
    const glm::dvec3 eye = spawn + up * 4.0;
    const Shot shots[] = {
        {"noon", [&] { weather(noon, 0.0, 0.0); }, eye, glm::normalize(east - up * 0.1)},
        {"dusk", [&] { weather(dusk, 0.0, 0.0); }, eye, glm::normalize(-sky.sun_dir * 0.0 + east * 0.2 + glm::dvec3(0.0))},
        {"aurora_night",
         [&] {
             // The time comes first and the day after it; the frames run before the picture then
             // see both.
             weather(night, 0.0, 0.0);
             sky.day = aurora_night;
         },
         eye, glm::normalize(north * 0.7 + up * 0.45), 30},
        {"night_ground", [&] { weather(night, 0.0, 0.0); }, eye, glm::normalize(east - up * 0.3)},
        {"night_storm",
         [&] {
             // The camera of this row stands 2.2 m under the planks. They are laid here, before
             // the waiting loop, so the loop also waits for the changed chunks.
             weather(night, 0.95, 1.0);
             build_roof();
         },
         up * (Geom::layer_radius(roof_layer) - 2.2) - east * 1.0, glm::normalize(east + north * 0.35 + up * 0.1),
         300,
         [&] { fx.strike(glm::normalize(spawn + east * 40.0 + north * 30.0), -1, false); }},
        {"clouds_half", [&] { weather(noon, 0.4, 0.0); }, eye + up * 30.0, glm::normalize(east + up * 0.35), 40},
        {"space",
         [&] {
             weather(noon, 0.0, 0.0);
             w.look().set_space_mode(w, true);
             // The ship's camera sees the other planets; the free one is set alike.
             game->camera()->camera()->far_m = 250000.0f;
         },
         up * 9000.0, glm::normalize(system ? system->position_of(1) - up * 9000.0 : east), 10},
    };
    int failures = 0;
    for (const Shot& s : shots) {
        s.set();
        glm::dvec3 look = s.look;
        // The look in the table is replaced for dusk, because the sun's direction is right only
        // once the row's set function has run. Removing the part along up leaves the horizontal
        // direction to the sun, and a little up is then added.
        if (std::string(s.name) == "dusk") {
            // Face the low sun across the horizon.
            const glm::dvec3 toward = sky.sun_dir - up * glm::dot(sky.sun_dir, up);
            look = glm::normalize(toward + up * 0.12);
        }
        game->camera()->place(s.pos, look);
        const auto t0 = std::chrono::steady_clock::now();
        int frames = 0, settled = 0;
        bool fired = false;
        // The first three frames never count, so a row asking for 10 runs at least 13. Busy frames
        // pause the count without resetting it.
        while (settled < s.extra_frames) {
            window->poll_events();
            tree.frame(1.0 / 60.0);
            ++frames;
            if (w.pending_count() == 0 && w.pipeline().pending_records() == 0 && frames > 3) ++settled;
            // With 300 frames asked for, the strike comes at 297, close enough to the picture for
            // the short-lived bolt to show. The count can stand at 297 over several busy frames,
            // so the flag keeps it to one strike.
            if (settled == s.extra_frames - 3 && s.late && !fired) {
                fired = true;
                s.late();
            }
            if (w.pipeline().running_count() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // On reaching two minutes of real time the picture is taken anyway, with what has been
            // built by then.
            if (std::chrono::steady_clock::now() - t0 > std::chrono::minutes(2)) break;
        }
        // Completes the cloud build so that the picture does not depend on how far it had got; the
        // frame after it runs before the drawing.
        part.clouds()->finish_build();
        tree.frame(1.0 / 60.0);
        // A picture that fails is counted and the rest are still taken; the count decides the exit
        // code.
        failures += rig->save(out / (std::string(s.name) + ".png")) ? 0 : 1;
        if (std::getenv("SKY_SHOTS_DEBUG")) {
            const auto* moon = w.look().moon_light();
            const auto* sun = w.look().sun_light();
            std::printf("  moon vis %d e %.3f fwd %.2f %.2f %.2f | sun vis %d e %.3f fwd %.2f %.2f %.2f | up %.2f %.2f %.2f\n",
                        moon->visible, moon->energy, moon->global_forward().x, moon->global_forward().y,
                        moon->global_forward().z, sun->visible, sun->energy, sun->global_forward().x,
                        sun->global_forward().y, sun->global_forward().z, up.x, up.y, up.z);
        }
        std::printf("  after %d frames (t %.3f, wx %.2f, cover %.1f)\n", frames,
                    sky.time_of_day, sky.wx, part.clouds()->cover());
    }
    return failures ? 1 : 0;
}
