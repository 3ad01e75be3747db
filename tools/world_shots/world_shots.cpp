// world_shots OUT_DIR: renders the game scene at its viewpoints (the spawn on
// face 4, under a tree crown near it, into a two-block pit dug beside it, a
// coast, a school of fish, a face edge) once each streamed square is complete,
// and writes spawn.png, tree.png, pit.png, coast.png, fish.png, face_edge.png,
// the meadow, a cave lit from a shaft, a sealed cave and the desert planet.
// spawn_sand.png and coast_sand.png set a stretch of sand as drawn (above)
// over the same pixels found from the blocks alone (below), so a shape the
// mesh or the renderer adds shows as a difference. Exit code 1 without a
// display.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include <glm/geometric.hpp>

#include "block_sight.h"
#include "shot_rig/shot_rig.h"
#include "engine/scene/window.h"
#include "engine/render/camera_3d.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_tree.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "sky/planet_table.h"
#include "sky/solar_system.h"
#include "world/chunk_pipeline.h"
#include "app/fly_scene.h"
#include "world/free_camera.h"
#include "world/world.h"
#include "creatures/creatures_part.h"
#include "creatures/water_fish.h"

namespace {

struct View {
    const char* name;
    glm::dvec3 pos;
    glm::dvec3 look;
    int min_frames = 3;  // the cave views wait for the darkness to settle
};

glm::dvec3 east_of(const glm::dvec3& up) { return glm::normalize(glm::cross(glm::dvec3(0, 1, 0), up)); }

// Walks east from the spawn until the ground drops into the sea.
View coast_view(World& w) {
    const glm::dvec3 spawn = glm::normalize(w.get_spawn_position());
    const int sea = w.profile.water;
    const glm::dvec3 east = east_of(spawn);
    const glm::dvec3 north = glm::cross(spawn, east);
    for (const glm::dvec3& dir : {east, -east, north, -north}) {
        for (double m = 10.0; m < 3000.0; m += 4.0) {
            const glm::dvec3 d = glm::normalize(spawn * Geom::RADIUS + dir * m);
            if (w.surface_layer(d) > sea) continue;
            // Stand 40 m back on land, 22 m up, looking at the water.
            const glm::dvec3 back = glm::normalize(spawn * Geom::RADIUS + dir * (m - 40.0));
            const glm::dvec3 pos = back * (Geom::layer_radius(std::max(w.surface_layer(back), sea)) + 22.0);
            const glm::dvec3 up = glm::normalize(pos);
            return View{"coast", pos, glm::normalize(dir - up * 0.35)};
        }
    }
    return View{"coast", w.get_spawn_position() + spawn * 20.0, east};
}

// The highest non-air layer of a loaded column, or -1.
int top_layer(World& w, int face, int i, int j) {
    for (int y = Geom::LAYERS - 1; y >= 0; --y)
        if (w.get_block_ijy(face, i, j, y) != Vox::AIR) return y;
    return -1;
}

// Under the crown of the tree nearest the spawn: standing two columns from
// its trunk, eyes 1.6 m over the ground, looking at the trunk and up into the
// underside of the leaves. Needs the spawn's square streamed.
std::optional<View> tree_view(World& w) {
    const GeomLocation at = Geom::locate(w.get_spawn_position());
    const int ci = int(at.i), cj = int(at.j);
    for (int r = 1; r < 40; ++r)
        for (int dj = -r; dj <= r; ++dj)
            for (int di = -r; di <= r; ++di) {
                if (std::max(std::abs(di), std::abs(dj)) != r) continue;
                const int i = ci + di, j = cj + dj, y = top_layer(w, at.face, i, j);
                if (y < 0 || !Vox::is_leaves(BlockId(w.get_block_ijy(at.face, i, j, y)))) continue;
                int trunk = y - 1;
                while (trunk > 0 && !Vox::is_log(BlockId(w.get_block_ijy(at.face, i, j, trunk)))) --trunk;
                int ground = trunk;
                while (ground > 0 && Vox::is_log(BlockId(w.get_block_ijy(at.face, i, j, ground)))) --ground;
                if (trunk <= 0 || ground <= 0) continue;
                const int si = i + 2, sj = j;
                const int stand = top_layer(w, at.face, si, sj);
                if (stand < ground - 1 || stand > ground + 1) continue;
                const glm::dvec3 pos = Geom::block_center(at.face, si, sj, stand + 1) +
                                       glm::normalize(Geom::block_center(at.face, si, sj, stand)) * 1.1;
                const glm::dvec3 target = Geom::block_center(at.face, i, j, ground + 4);
                return View{"tree", pos, glm::normalize(target - pos)};
            }
    return std::nullopt;
}

// A two-block pit dug into open ground beside the spawn, seen from 2.5 m
// over its rim.
std::optional<View> pit_view(World& w) {
    const GeomLocation at = Geom::locate(w.get_spawn_position());
    const int i = int(at.i) + 4, j = int(at.j) + 3;
    const int y = top_layer(w, at.face, i, j);
    if (y < 2) return std::nullopt;
    w.set_block_ijy(at.face, i, j, y, Vox::AIR);
    w.set_block_ijy(at.face, i, j, y - 1, Vox::AIR);
    const auto axes = Geom::grid_axes(at.face, i + 0.5, j + 0.5);
    const glm::dvec3 floor = Geom::block_center(at.face, i, j, y - 1);
    const glm::dvec3 pos = Geom::block_center(at.face, i, j, y) - axes[0] * 2.0 + axes[2] * 2.5;
    return View{"pit", pos, glm::normalize(floor - pos)};
}

// A room of 5 x 5 x 3 dug 12 layers under the spawn; with a shaft, a column
// from the room's corner to the open sky. Seen from the room's middle.
std::optional<View> cave_view(World& w, bool shaft) {
    const GeomLocation at = Geom::locate(w.get_spawn_position());
    const int i = int(at.i) + (shaft ? 12 : -14), j = int(at.j) + (shaft ? -10 : 12);
    const int top = top_layer(w, at.face, i, j);
    if (top < 20) return std::nullopt;
    const int floor = top - 12;
    for (int dj = -2; dj <= 2; ++dj)
        for (int di = -2; di <= 2; ++di)
            for (int y = floor; y < floor + 3; ++y) w.set_block_ijy(at.face, i + di, j + dj, y, Vox::AIR);
    if (shaft)
        for (int y = floor + 3; y <= top + 2; ++y) w.set_block_ijy(at.face, i + 2, j + 2, y, Vox::AIR);
    const auto axes = Geom::grid_axes(at.face, i + 0.5, j + 0.5);
    const glm::dvec3 pos = Geom::block_center(at.face, i - 1, j - 1, floor + 1);
    const glm::dvec3 look = Geom::block_center(at.face, i + 2, j + 2, floor + (shaft ? 5 : 0)) - pos + axes[2] * 0.8;
    return View{shaft ? "cave_shaft" : "cave_sealed", pos, glm::normalize(look), 240};
}

// Grass tufts and flowers at eye height over the meadow beside the spawn.
View meadow_view(World& w) {
    const glm::dvec3 spawn = w.get_spawn_position();
    const glm::dvec3 up = glm::normalize(spawn);
    const GeomLocation at = Geom::locate(spawn);
    const int y = top_layer(w, at.face, int(at.i), int(at.j));
    const glm::dvec3 pos = up * (Geom::layer_radius(y + 1) + 1.7);
    return View{"meadow", pos, glm::normalize(east_of(up) * 0.7 + glm::cross(up, east_of(up)) * 0.7 - up * 0.3), 10};
}

View face_edge_view(World& w) {
    // Over face 4, 20 columns from its -i edge, looking down across the seam
    // onto face 1, so the seam line runs through the middle of the frame.
    const double i = 20.0, j = Geom::COLS / 2.0 + 30.0;
    const glm::dvec3 d = Geom::direction(Geom::FACE_PZ, i, j);
    const int h = std::max(w.surface_layer(d), w.profile.water);
    const glm::dvec3 pos = d * (Geom::layer_radius(h) + 30.0);
    const auto axes = Geom::grid_axes(Geom::FACE_PZ, i, j);
    return View{"face_edge", pos, glm::normalize(-axes[0] - axes[2] * 0.8)};
}

// A flock let loose on the ground beside the spawn, seen from 4 m away.
std::optional<View> chicken_view(World& w) {
    auto* part = w.part<CreaturesPart>();
    if (!part) return std::nullopt;
    const GeomLocation at = Geom::locate(w.get_spawn_position());
    const int i = int(at.i) + 6, j = int(at.j);
    const int y = top_layer(w, at.face, i, j);
    if (y < 2) return std::nullopt;
    const glm::dvec3 ground = Geom::direction(at.face, i + 0.5, j + 0.5) * (Geom::layer_radius(y) + 1.0);
    const ChunkKey key = Geom::wrap_chunk(at.face, i / 16, j / 16);
    part->animals().spawn_chicken(key, ground);
    part->animals().spawn_hatched(ground + east_of(glm::normalize(ground)) * 0.8, true, false, 0, 0.0);
    const auto axes = Geom::grid_axes(at.face, i + 0.5, j + 0.5);
    const glm::dvec3 pos = ground - axes[0] * 4.0 + axes[2] * 1.6;
    return View{"chickens", pos, glm::normalize(ground - pos)};
}

// A school of fish seen from just above the water, once the camera has
// floated off the coast long enough for one to gather near it.
std::optional<View> fish_view(ShotRig& rig, FlyScene& game, World& w) {
    const View coast = coast_view(w);
    const glm::dvec3 up = glm::normalize(coast.pos);
    const glm::dvec3 ahead = glm::normalize(coast.look + up * glm::dot(-coast.look, up));
    const glm::dvec3 out = glm::normalize(coast.pos + ahead * 70.0);
    const double surface = Geom::layer_radius(w.profile.water + 1);
    game.camera()->place(out * (surface + 1.5), ahead);
    auto* fish = dynamic_cast<WaterFish*>(w.find_child("WaterFish"));
    for (int k = 0; k < 20 && fish && fish->schools().schools().empty(); ++k) rig.settle(w, 30);
    if (!fish || fish->schools().schools().empty()) return std::nullopt;
    const glm::dvec3 school = fish->schools().schools()[0].center;
    const glm::dvec3 su = glm::normalize(school);
    const glm::dvec3 side = glm::normalize(glm::cross(su, fish->schools().schools()[0].heading));
    const glm::dvec3 pos = su * (surface + 2.2) + side * 3.0;
    return View{"fish", pos, glm::normalize(school - pos), 10};
}

// A stretch of sand in a view, 320 x 180 pixels from `corner`: the drawn
// pixels over the same pixels seen in the blocks, each twice their size.
bool save_sand_check(ShotRig& rig, FlyScene& game, World& w, const View& v, glm::ivec2 corner,
                     const std::filesystem::path& file) {
    const glm::ivec2 size(320, 180);
    const engine::Camera3D* camera = game.camera()->camera();
    rig.renderer().render(rig.tree().root(), rig.window().size());
    const engine::Image drawn = rig.renderer().read_frame();
    if (drawn.empty()) return false;
    SightCamera cam;
    cam.pos = v.pos;
    cam.basis = glm::dmat3(glm::mat3(camera->global_matrix()));
    cam.fov_y_degrees = camera->fov_y_degrees;
    cam.frame = drawn.size();
    const engine::Image seen = draw_block_sight(
        cam, [&w](int face, int i, int j, int y) { return w.get_block_ijy(face, i, j, y); }, corner, size, 150.0);
    engine::Image both(size.x * 2, size.y * 4, engine::ImageFormat::RGBA8);
    for (int y = 0; y < size.y * 2; ++y)
        for (int x = 0; x < size.x * 2; ++x) {
            both.set_pixel(x, y, drawn.get_pixel(corner.x + x / 2, corner.y + y / 2));
            both.set_pixel(x, y + size.y * 2, seen.get_pixel(x / 2, y / 2));
        }
    const bool ok = both.save_png(file);
    std::printf("%s: %s\n", file.filename().string().c_str(), ok ? file.string().c_str() : "not written");
    return ok;
}

}  // namespace


int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "world_shots";
    std::filesystem::create_directories(out);
    std::unique_ptr<ShotRig> rig = ShotRig::open("world_shots");
    if (!rig) return 1;
    FlyScene* game = &rig->fly();
    World& w = *game->world();

    const glm::dvec3 spawn = w.get_spawn_position();
    const glm::dvec3 up = glm::normalize(spawn);
    // Made in turn, each when the square of the view before it is streamed:
    // the tree and the pit are found in the blocks around the spawn.
    const std::function<std::optional<View>()> views[] = {
        [&] { return std::optional<View>(View{"spawn", spawn + up * 6.0, east_of(up) - up * 0.25}); },
        [&] { return tree_view(w); },
        [&] { return chicken_view(w); },
        [&] { return pit_view(w); },
        [&] { return std::optional<View>(meadow_view(w)); },
        [&] { return cave_view(w, true); },
        [&] { return cave_view(w, false); },
        [&] { return std::optional<View>(coast_view(w)); },
        [&] { return fish_view(*rig, *game, w); },
        [&] { return std::optional<View>(face_edge_view(w)); },
        [&] {
            // The desert planet: its dunes with cacti and thorn bushes.
            for (int n = 0; n < 6; ++n) {
                const PlanetProfile p = PlanetTable::profile_of(n);
                if (!p.cave_lakes) continue;
                w.load_planet(p);
                const glm::dvec3 s = w.get_spawn_position();
                const glm::dvec3 u = glm::normalize(s);
                return std::optional<View>(View{"desert", s + u * 2.5, glm::normalize(east_of(u) - u * 0.2), 10});
            }
            return std::optional<View>();
        },
    };
    int failures = 0;
    for (const auto& make : views) {
        const std::optional<View> view = make();
        if (!view) {
            std::printf("a view was not found near the spawn\n");
            ++failures;
            continue;
        }
        const View& v = *view;
        game->camera()->place(v.pos, v.look);
        rig->settle(w, v.min_frames);
        failures += rig->save(out / (std::string(v.name) + ".png")) ? 0 : 1;
        // The sand terraces left of the spawn, the dunes before the coast.
        const std::string_view name = v.name;
        if (name == "spawn" || name == "coast") {
            const glm::ivec2 corner = name == "spawn" ? glm::ivec2(150, 300) : glm::ivec2(350, 520);
            failures += save_sand_check(*rig, *game, w, v, corner, out / (std::string(name) + "_sand.png")) ? 0 : 1;
        }
        std::printf("  %d chunks, %d pending\n", w.pipeline().loaded_chunk_count(), w.pending_count());
    }
    return failures ? 1 : 0;
}
