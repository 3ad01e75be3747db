/*
 * Opens a window, renderer and scene tree for the picture tools, fills the tree with a scene and
 * runs frames until the planet around it is built. A rig has to be opened first, then given a
 * scene. The tree owns that scene, so the raw pointers handed back last only as long as it stays
 * current. Saving runs no frame, so callers settle the world beforehand.
 */
#include "shot_rig/shot_rig.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/fly_scene.h"
#include "app/world_parts.h"
#include "engine/render/image.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "player/player.h"
#include "sky/solar_system.h"
#include "ui/hud.h"
#include "ui/touch.h"
#include "world/chunk_pipeline.h"
#include "world/world.h"

std::unique_ptr<ShotRig> ShotRig::open(const char* tool, bool hidden) {
    engine::WindowConfig cfg;
    cfg.hidden = hidden;
    // Frames need not wait for the display, so settling goes as fast as the machine allows.
    cfg.vsync = false;
    auto rig = std::unique_ptr<ShotRig>(new ShotRig());
    rig->_window = engine::create_sdl_window(cfg);
    if (!rig->_window) {
        std::fprintf(stderr, "%s: no display with OpenGL 3.3\n", tool);
        return nullptr;
    }
    // The renderer works on the window, and members are destroyed in reverse order: tree,
    // renderer, then window. Keep their declaration order.
    rig->_renderer = engine::create_renderer(rig->_window.get());
    return rig;
}

FlyScene& ShotRig::fly() {
    auto scene = std::make_unique<FlyScene>();
    FlyScene* game = scene.get();
    _tree.set_current_scene(std::move(scene));
    return *game;
}

ShotRig::HeroScene ShotRig::hero_scene(const WorldPartsSetup& parts) {
    auto scene = std::make_unique<engine::Node>("Game");
    auto world_node = std::make_unique<World>();
    // The parts are installed before the world joins the scene, and the scene is complete before
    // it becomes current.
    install_world_parts(*world_node, parts);
    world_node->wreck_placed = true;
    world_node->render_distance = 2;
    HeroScene h;
    h.world = static_cast<World*>(scene->add_child(std::move(world_node)));
    scene->make_child<SolarSystem>();
    h.hero = scene->make_child<Player>();
    h.hud = scene->make_child<HUD>();
    scene->make_child<Touch>();
    _tree.set_current_scene(std::move(scene));
    h.hud->viewport_size = glm::dvec2(_window->size());
    return h;
}

void ShotRig::settle(World& w, int at_least) {
    const auto t0 = std::chrono::steady_clock::now();
    // Both conditions must hold: an idle world still runs at_least frames, a busy one runs on past
    // them.
    for (int frames = 0; frames < at_least || w.pending_count() > 0 || w.pipeline().pending_records() > 0; ++frames) {
        _window->poll_events();
        _tree.frame(1.0 / 60.0);
        if (w.pipeline().running_count() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (std::chrono::steady_clock::now() - t0 > std::chrono::minutes(2)) break;
    }
}

bool ShotRig::save(const std::filesystem::path& file) {
    _renderer->render(_tree.root(), _window->size());
    const bool ok = _renderer->read_frame().save_png(file);
    std::printf("%s: %s\n", file.filename().string().c_str(), ok ? file.string().c_str() : "not written");
    return ok;
}

BlockCell ShotRig::lay_lawn(World& w, Player& hero, int half, int dirt_below, int air_above) {
    const BlockCell c = Geom::block_at(hero.position_d());
    // The hero's position lies in the cell over the ground, so the grass goes one layer lower.
    // With the hero in layer 40, dirt_below 2 and air_above 6, dirt fills 37 and 38, grass 39 and
    // air 40 to 45.
    const int top = c.y - 1;
    for (int di = -half; di <= half; ++di)
        for (int dj = -half; dj <= half; ++dj) {
            for (int y = top - dirt_below; y <= top; ++y)
                w.set_block_ijy(c.face, c.i + di, c.j + dj, y, y == top ? Vox::GRASS : Vox::DIRT);
            for (int y = top + 1; y <= top + air_above; ++y) w.set_block_ijy(c.face, c.i + di, c.j + dj, y, Vox::AIR);
        }
    settle(w, 30);
    // Half a cell centres the hero on the column, 1.0 reaches the top face of the grass, and 0.91
    // is the height of the hero's position over the feet.
    hero.set_position_d(Geom::direction(c.face, c.i + 0.5, c.j + 0.5) * (Geom::layer_radius(top) + 1.0 + 0.91));
    settle(w, 30);
    return {c.face, c.i, c.j, top};
}
