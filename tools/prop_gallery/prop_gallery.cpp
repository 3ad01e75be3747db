// prop_gallery OUT_DIR: lays a flat stone floor beside the spawn, stands every
// placed prop kind on it in rows, waits for the streamed square and writes
// gallery.png and gallery_close.png. Exit code 1 without a display.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include <glm/geometric.hpp>

#include "app/fly_scene.h"
#include "engine/platform/window.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_tree.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "props/placed_prop.h"
#include "props/prop_kinds.h"
#include "world/chunk_pipeline.h"
#include "world/free_camera.h"
#include "world/world.h"

namespace {

void settle(engine::Window& window, engine::SceneTree& tree, World& w) {
    const auto t0 = std::chrono::steady_clock::now();
    int frames = 0;
    while (frames < 5 || w.pending_count() > 0 || w.pipeline().pending_records() > 0) {
        window.poll_events();
        tree.frame(1.0 / 60.0);
        ++frames;
        if (w.pipeline().running_count() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (std::chrono::steady_clock::now() - t0 > std::chrono::minutes(2)) break;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "prop_gallery";
    std::filesystem::create_directories(out);
    engine::WindowConfig cfg;
    cfg.hidden = true;
    cfg.vsync = false;
    std::unique_ptr<engine::Window> window = engine::create_sdl_window(cfg);
    if (!window) {
        std::fprintf(stderr, "prop_gallery: no display with OpenGL 3.3\n");
        return 1;
    }
    std::unique_ptr<engine::Renderer> renderer = engine::create_renderer(window.get());
    engine::SceneTree tree;
    auto scene = std::make_unique<FlyScene>();
    FlyScene* game = scene.get();
    tree.set_current_scene(std::move(scene));
    World& w = *game->world();

    const BlockCell spawn = Geom::block_at(w.get_spawn_position());
    game->camera()->place(w.get_spawn_position() + glm::normalize(w.get_spawn_position()) * 10.0,
                          glm::dvec3(0.0, 0.0, -1.0));
    settle(*window, tree, w);
    // A stone floor of 22 × 14 columns with air above it.
    const int floor_y = spawn.y;
    for (int di = -2; di < 22; ++di)
        for (int dj = -2; dj < 14; ++dj) {
            for (int y = floor_y - 3; y <= floor_y; ++y) w.set_block_ijy(spawn.face, spawn.i + di, spawn.j + dj, y, Vox::STONE);
            for (int y = floor_y + 1; y <= floor_y + 14; ++y)
                w.set_block_ijy(spawn.face, spawn.i + di, spawn.j + dj, y, Vox::AIR);
        }
    // Seven kinds a row, three cells apart (the launch pad in its own corner).
    int k = 0;
    for (const PropKindRow& r : PropKinds::ROWS) {
        const bool pad = r.item == ItemIds::LAUNCH_PAD;
        const int ci = pad ? 17 : (k % 6) * 3, cj = pad ? 9 : (k / 6) * 3;
        if (!pad) ++k;
        const BlockCell c{spawn.face, spawn.i + ci, spawn.j + cj, floor_y + 1};
        auto* p = w.make_child<PlacedProp>();
        const glm::dvec3 centre = Geom::block_center(c.face, c.i, c.j, c.y);
        const glm::dvec3 up = glm::normalize(centre);
        if (r.mounted) p->wire_mount = up;
        p->position = centre - up * 0.5;
        p->setup(r.item);
        p->set_cell(c);
        p->align_to_surface();
        if (r.item == ItemIds::DOOR || r.item == ItemIds::GATE) p->_set_door(true);
        if (r.item == ItemIds::ELECTRIC_LAMP) {
            p->powered = true;
            p->_set_elamp(true);
        }
        std::printf("%3d %-40s model %s\n", r.item, std::string(r.model).c_str(), p->model_loaded() ? "yes" : "box");
    }
    const glm::dvec3 mid = Geom::block_center(spawn.face, spawn.i + 8, spawn.j + 5, floor_y + 1);
    const glm::dvec3 up = glm::normalize(mid);
    const auto axes = Geom::grid_axes(spawn.face, spawn.i + 8, spawn.j + 5);
    struct Shot {
        const char* name;
        glm::dvec3 pos;
        glm::dvec3 look_at;
    };
    const Shot shots[] = {
        {"gallery", mid - axes[1] * 16.0 + up * 11.0, mid},
        {"gallery_close", Geom::block_center(spawn.face, spawn.i + 4, spawn.j - 4, floor_y + 4),
         Geom::block_center(spawn.face, spawn.i + 5, spawn.j + 3, floor_y + 1)},
    };
    int failures = 0;
    for (const Shot& s : shots) {
        game->camera()->place(s.pos, glm::normalize(s.look_at - s.pos));
        settle(*window, tree, w);
        for (int n = 0; n < 30; ++n) tree.frame(1.0 / 60.0);
        renderer->render(tree.root(), window->size());
        const std::filesystem::path file = out / (std::string(s.name) + ".png");
        failures += renderer->read_frame().save_png(file) ? 0 : 1;
        std::printf("%s\n", file.string().c_str());
    }
    return failures ? 1 : 0;
}
