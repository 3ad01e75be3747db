// ship_shots OUT_DIR: renders the launch pad near the spawn at stages 0, 2
// and 4 (pad_0.png, pad_2.png, pad_4.png), a ship standing beside it with its
// door open (ship_standing.png), the cockpit in cruise with Арида ahead
// (cockpit_cruise.png) and a ship coming down on Арида (landing_arida.png).
// Exit code 1 without a display.
#include <chrono>
#include <algorithm>
#include <cmath>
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
#include "engine/render/camera_3d.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_tree.h"
#include "world/item_ids.h"
#include "items/ship_stages.h"
#include "planet/geom.h"
#include "props/placed_prop.h"
#include "props/props_part.h"
#include "sky/ship.h"
#include "sky/ships_part.h"
#include "sky/sky.h"
#include "sky/sky_part.h"
#include "sky/solar_system.h"
#include "world/chunk_pipeline.h"
#include "world/free_camera.h"
#include "world/world.h"
#include "world/world_look.h"

namespace {

// Sums the needs of stages 0 to n - 1, so 0 gives an empty inventory and 2 gives stages 0 and 1
// together. The index is not checked, so n must not exceed the number of stages.
Inventory parts_through(int n) {
    Inventory inv;
    for (int s = 0; s < n; ++s)
        for (const ItemCount& c : ShipStages::stages()[size_t(s)].need_list()) Contents::add(inv, c.item, c.count);
    return inv;
}

}  // namespace

// One world and one ship serve the whole run, and each picture starts from the state the last one
// left: the ship stands by the pad, is then moved into cruise, and at the end is taken to the
// other planet. The blocks below therefore cannot be reordered freely.
int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "ship_shots";
    std::filesystem::create_directories(out);
    std::unique_ptr<ShotRig> rig = ShotRig::open("ship_shots");
    if (!rig) return 1;
    engine::Window* window = &rig->window();
    engine::Renderer* renderer = &rig->renderer();
    engine::SceneTree& tree = rig->tree();
    FlyScene* game = &rig->fly();
    World& w = *game->world();
    Sky& sky = *w.part<SkyPart>()->sky();
    ShipsPart& ships = *w.part<ShipsPart>();
    auto* system = dynamic_cast<SolarSystem*>(game->find_child("SolarSystem"));
    sky.from_server = true;
    sky.time_of_day = 0.42;
    // A step of zero seconds brings the sun up to date with the new time of day without letting
    // time pass.
    sky.advance(0.0);

    // Counts frames on which no chunk work was waiting. The first three never count, so settle(20)
    // runs at least 23 frames. A busy frame pauses the count but does not reset it.
    auto settle = [&](int extra) {
        const auto t0 = std::chrono::steady_clock::now();
        int frames = 0, settled = 0;
        while (settled < extra) {
            window->poll_events();
            tree.frame(1.0 / 60.0);
            ++frames;
            if (w.pending_count() == 0 && w.pipeline().pending_records() == 0 && frames > 3) ++settled;
            // Frames run faster than real time here, so a short sleep leaves the processor to the
            // chunk jobs still running.
            if (w.pipeline().running_count() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // The limit is real time, not frames; when it is hit, the picture is taken with
            // whatever has been built.
            if (std::chrono::steady_clock::now() - t0 > std::chrono::minutes(2)) break;
        }
    };
    int failures = 0;
    // Draws the tree as it stands and runs no frame, so anything moved must have been through a
    // frame or placed by hand first. A failed file is counted and the remaining pictures are still
    // made.
    auto shoot = [&](const char* name) {
        renderer->render(tree.root(), window->size());
        const std::filesystem::path file = out / (std::string(name) + ".png");
        const bool ok = renderer->read_frame().save_png(file);
        failures += ok ? 0 : 1;
        std::printf("%s: %s\n", name, file.string().c_str());
    };

    const glm::dvec3 spawn = w.get_spawn_position();
    const glm::dvec3 up = glm::normalize(spawn);
    // The planet's centre is the origin, so up is the normalized position. East comes from a cross
    // product with the y axis, which vanishes at the poles; the spawn must not lie on that axis.
    // North needs no normalizing, being the product of two perpendicular unit vectors.
    const glm::dvec3 east = glm::normalize(glm::cross(glm::dvec3(0, 1, 0), up));
    const glm::dvec3 north = glm::cross(up, east);
    game->camera()->place(spawn + up * 6.0, east);
    settle(20);
    // The pad 70 m east of the spawn, out of its guard, on the ground.
    auto ground_at = [&](const glm::dvec3& p) {
        const glm::dvec3 d = glm::normalize(p);
        // The search starts 60 m over the nominal radius and goes down. A result of zero or less
        // counts as no ground, and the nominal radius is used instead. Only the distance from the
        // centre changes, never the direction.
        const double gr = w.ground_radius_below(d * (Geom::RADIUS + 60.0));
        return d * (gr > 0.0 ? gr : Geom::RADIUS);
    };
    const glm::dvec3 pad_at = ground_at(spawn + east * 70.0);
    const glm::dvec3 pad_up = glm::normalize(pad_at);
    auto* pad = w.make_child<PlacedProp>();
    pad->position = pad_at;
    pad->setup(ItemIds::LAUNCH_PAD);
    pad->align_to_surface();
    const glm::dvec3 view = pad_at - north * 15.0 - east * 5.0 + pad_up * 9.0;
    for (int st : {0, 2, 4}) {
        // Replaces the contents instead of adding to them, since the same pad serves all three
        // pictures. Stage 4 thus holds the needs of stages 0 to 3 once each.
        pad->bio = parts_through(st);
        game->camera()->place(view, glm::normalize(pad_at + pad_up * 6.0 - view));
        settle(45);
        shoot(("pad_" + std::to_string(st)).c_str());
    }

    // A ship standing beside the pad, its door and ramp toward the camera.
    pad->bio.clear();
    // The ground is looked up again 12 m north because it may be higher or lower than at the pad;
    // the lift then raises the ship's origin above it.
    const glm::dvec3 ship_at = ground_at(pad_at + north * 12.0) + pad_up * ShipAutopilot::BASE_LIFT;
    Ship* ship = ships.make_ship(ship_at);
    ship->system = system;
    settle(120);
    // The eye is set in the ship's own axes, 10 m along its z, 3 m along x and 4 m along y, so the
    // view stays the same whatever heading the ship was given.
    const glm::dvec3 door = ship->pos() + ship->basis_d()[2] * 10.0 + ship->basis_d()[0] * 3.0 +
                            ship->basis_d()[1] * 4.0;
    game->camera()->place(door, glm::normalize(ship->pos() + ship->basis_d()[1] * 3.0 - door));
    settle(10);
    shoot("ship_standing");

    // In cruise high above Терра, nose and window toward Арида.
    const glm::dvec3 to = glm::normalize(system->position_of(1));
    // 14000 is the distance from the planet's centre, not a height over the ground. The direction
    // leans from the spawn's up toward the target.
    const glm::dvec3 high = glm::normalize(up + to * 0.4) * 14000.0;
    // The pilot camera looks along +z tipped 6° down: turn the ship so that
    // the target stands 14° above the view's centre, in the window over the
    // console's screen.
    const glm::dvec3 to_t = glm::normalize(system->position_of(1) - high);
    // The double cross product removes from the outward direction its part along the target,
    // leaving a unit vector at right angles to it. The two span the plane in which the ship is
    // pitched.
    const glm::dvec3 y0 = glm::normalize(glm::cross(to_t, glm::cross(glm::normalize(high), to_t)));
    // Both values are for 20°, about 0.940 and 0.342.
    const double c6 = std::cos(20.0 * 3.14159265358979 / 180.0), s6 = std::sin(20.0 * 3.14159265358979 / 180.0);
    // Turns the pair by that angle, so the nose points 20° below the target while the two axes
    // stay perpendicular and of unit length.
    const glm::dvec3 zv = to_t * c6 - y0 * s6;
    const glm::dvec3 yv = y0 * c6 + to_t * s6;
    // The x axis is y cross z, which keeps the matrix a right-handed rotation without mirroring.
    ship->set_transform(high, glm::dmat3(glm::cross(yv, zv), yv, zv));
    // The cruise state is written by hand instead of being flown to, and is complete before the
    // ship is entered.
    ship->phase = Ship::PHASE_CRUISE;
    ship->landed = false;
    ship->velocity = to * 900.0;
    system->ship = ship;
    system->selected = 1;
    ship->enter(nullptr);
    w.look().set_space_mode(w, true);
    // Noon over the spawn: the sun behind the ship lights Арида's near side.
    double noon = 0.0, best = -2.0;
    for (int k = 0; k < 2000; ++k) {
        sky.time_of_day = k / 2000.0;
        sky.advance(0.0);
        // The strict comparison keeps the first of equal heights. The steps are 0.0005 of a day,
        // and the scan ends at 0.9995, so the time found must be set again afterwards.
        if (sky.sun_height(up) > best) {
            best = sky.sun_height(up);
            noon = sky.time_of_day;
        }
    }
    sky.time_of_day = noon;
    sky.advance(0.0);
    // The sky turns to space over some frames; the ship is held in place.
    for (int k = 0; k < 120; ++k) {
        // At 900 m/s the ship would cover 15 m in each frame, or 1800 m over the loop, so it is
        // put back before every one.
        ship->set_transform(high, glm::dmat3(glm::cross(yv, zv), yv, zv));
        tree.frame(1.0 / 60.0);
    }
    // The last frame may have moved the ship again, and the picture runs no frame of its own.
    ship->set_transform(high, glm::dmat3(glm::cross(yv, zv), yv, zv));
    shoot("cockpit_cruise");
    if (std::getenv("SHIP_SHOTS_DEBUG")) {
        std::printf("space %d proxy1 vis %d at %.0f %.0f %.0f sun vis %d\n", w.space_mode, system->proxy(1)->visible,
                    system->proxy(1)->position.x, system->proxy(1)->position.y, system->proxy(1)->position.z,
                    system->sun()->visible);
        // Only direct children are looked at, and only the material of their first surface. What
        // is hidden here stays hidden for the rest of the run.
        for (engine::Node* n : ship->find_child("Interior")->children())
            if (auto* mi = dynamic_cast<engine::MeshInstance3D*>(n); mi && mi->mesh && mi->mesh->surface_material(0) &&
                                                                     mi->mesh->surface_material(0)->is_transparent())
                mi->visible = false;
        tree.frame(1.0 / 60.0);
        shoot("cockpit_noglass");
    }
    if (auto* cam = dynamic_cast<engine::Camera3D*>(ship->find_child("RocketCam"))) {
        const glm::vec3 f = cam->global_forward();
        const glm::dvec3 t = glm::normalize(system->position_of(1) - glm::dvec3(cam->global_position()));
        // Rounding can push the dot product slightly past 1, where acos gives no number, hence the
        // clamp. 57.2958 turns radians into degrees.
        std::printf("cockpit: camera current %d, forward to target %.1f°\n", cam->is_current(),
                    std::acos(std::clamp(glm::dot(glm::dvec3(f), t), -1.0, 1.0)) * 57.2958);
    }

    // Over Арида: the planet switched, the ship comes down beside the camera.
    ship->exit_ship();
    // The World object stays the same but its spawn and ground now belong to the other planet, so
    // the spawn and its axes are worked out again below.
    system->change_planet(1, {ship});
    w.look().set_space_mode(w, false);
    const glm::dvec3 a_spawn = w.get_spawn_position();
    const glm::dvec3 a_up = glm::normalize(a_spawn);
    const glm::dvec3 a_east = glm::normalize(glm::cross(glm::dvec3(0, 1, 0), a_up));
    game->camera()->place(a_spawn + a_up * 8.0, a_east);
    w.set_player(game->camera());
    // The cockpit was seen through the ship's own camera, so the view has to be handed back to the
    // free one.
    game->camera()->camera()->make_current();
    settle(30);
    // Looked up only after settling, when the chunks around the new spawn have been built.
    const glm::dvec3 a_ground = ground_at(a_spawn + a_east * 60.0);
    ship->set_transform(a_ground + glm::normalize(a_ground) * 18.0, ShipFrame::upright(glm::normalize(a_ground)));
    ship->begin_descent();
    // Set after the descent begins, so that these values hold over whatever that call leaves. The
    // 20 frames below are a third of a second, about 2 m at this speed.
    ship->landed = false;
    ship->velocity = -glm::normalize(a_ground) * 6.0;
    for (int k = 0; k < 20; ++k) tree.frame(1.0 / 60.0);
    const glm::dvec3 eye = a_ground - a_east * 30.0 + glm::normalize(a_ground) * 9.0 + glm::cross(a_up, a_east) * 8.0;
    // The aim uses the ship's position after those frames, since it has moved by then.
    game->camera()->place(eye, glm::normalize(ship->pos() + glm::normalize(a_ground) * 4.0 - eye));
    tree.frame(1.0 / 60.0);
    shoot("landing_arida");
    std::printf("ship: %s\n", ship->status_text().c_str());
    return failures ? 1 : 0;
}
