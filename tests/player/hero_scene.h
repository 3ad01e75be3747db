#pragma once
// A headless game scene with the hero on planet 0: World, SolarSystem,
// Player, HUD and Touch, a few chunks streamed around the spawn. Helpers
// flatten a patch of ground, fill cells and step the tree.
#include <filesystem>
#include <functional>
#include <memory>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "app/world_parts.h"
#include "engine/input/input.h"
#include "engine/physics/character_body.h"
#include "engine/scene/scene_tree.h"
#include "frontend/save.h"
#include "frontend/settings.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "player/hero_life.h"
#include "player/player.h"
#include "player/player_bindings.h"
#include "sky/solar_system.h"
#include "ui/hud.h"
#include "ui/touch.h"
#include "world/chunk_pipeline.h"
#include "world/world.h"

// A save slot that counts the writes and succeeds, and hands out `record`.
struct CountingSave : Save {
    int writes = 0;
    int applied = 0;
    engine::Json record = engine::Json::object();
    engine::Node* applied_system = nullptr;
    bool save_game(engine::Node*, engine::Node*, engine::Node*, engine::Node*) override {
        ++writes;
        return true;
    }
    engine::Json read_save() override { return record; }
    bool apply_save(const engine::Json&, engine::Node*, engine::Node*, engine::Node* system) override {
        ++applied;
        applied_system = system;
        return true;
    }
};

struct HeroScene {
    // Declared before the tree: the hero lets go of them when the tree ends.
    engine::Input input;
    std::filesystem::path settings_file;
    Settings settings;
    CountingSave save;
    double now_ms = 1.0e6;
    engine::SceneTree tree;
    World* world = nullptr;
    Player* player = nullptr;
    HUD* hud = nullptr;
    Touch* touch = nullptr;

    static std::filesystem::path temp_settings() {
        static int n = 0;
        return std::filesystem::temp_directory_path() /
               ("lv_hero_settings_" + std::to_string(::getpid()) + "_" + std::to_string(++n) + ".cfg");
    }

    // configure runs before the scene enters the tree (settings, save slot).
    // An online scene's parts talk to the Net that `online` puts under the
    // root, as the game's scene does for a client.
    explicit HeroScene(int render_distance = 1, bool with_hud = true,
                       const std::function<void(HeroScene&)>& configure = {},
                       const std::function<Net*(HeroScene&)>& online = {})
        : settings_file(temp_settings()), settings(settings_file, false) {
        PlayerBindings::install(input);
        auto scene = std::make_unique<engine::Node>("Game");
        auto w = std::make_unique<World>();
        WorldPartsSetup parts;
        if (online) parts.net = online(*this);
        install_world_parts(*w, parts);  // every part, as in the game
        // The crash site's pod stays out of the way unless a test asks for it
        // (a configure that clears this), as for a world loaded from a save.
        w->wreck_placed = true;
        w->render_distance = render_distance;
        w->worker_count = 2;
        world = w.get();
        scene->add_child(std::move(w));
        scene->make_child<SolarSystem>();
        player = scene->make_child<Player>();
        player->input = &input;
        player->settings = &settings;
        player->save = &save;
        player->clock_ms = [this] { return now_ms; };
        if (with_hud) {
            hud = scene->make_child<HUD>();
            hud->input = &input;  // as the game's scene links it: its controls hear the keys
        }
        touch = scene->make_child<Touch>();
        if (configure) configure(*this);
        tree.set_current_scene(std::move(scene));
    }
    ~HeroScene() {
        std::error_code ec;
        std::filesystem::remove(settings_file, ec);
    }

    // One physics step. The chunk tasks the last frame handed out finish
    // first, so a rebuild always lands on the frame after the edit: the hero
    // meets the same ground in the same frame on an idle machine and on a
    // loaded one, where a racing worker could still be meshing an edit while
    // the hero falls through the stale shape.
    void frame() {
        world->pipeline().finish_running();
        tree.frame(engine::SceneTree::PHYSICS_DT);
        input.end_frame();
    }
    void frames(int n) {
        for (int k = 0; k < n; ++k) frame();
    }
    bool run_until_idle(int max_frames = 20000) {
        for (int n = 0; n < max_frames; ++n) {
            frame();
            if (world->pending_count() == 0 && world->pipeline().pending_records() == 0 &&
                world->pipeline().running_count() == 0)
                return true;
        }
        return false;
    }

    void key(engine::Key k, bool down) { input.push(engine::InputEvent::key_event(k, down)); }
    void tap(engine::Key k) {
        key(k, true);
        key(k, false);
    }

    // The spawn's cell.
    BlockCell spawn_cell() const { return Geom::block_at(world->get_spawn_position()); }
    // Solid ground up to layer `top` and air for 8 layers above it, over the
    // columns within `half` of the centre column; then waits for the meshes.
    void flatten(const BlockCell& c, int top, int half = 6, int fill = Vox::STONE) {
        for (int di = -half; di <= half; ++di)
            for (int dj = -half; dj <= half; ++dj) {
                for (int y = top - 3; y <= top; ++y) world->set_block_ijy(c.face, c.i + di, c.j + dj, y, fill);
                for (int y = top + 1; y <= top + 8; ++y) world->set_block_ijy(c.face, c.i + di, c.j + dj, y, Vox::AIR);
            }
        ASSERT_TRUE(run_until_idle());
    }
    // The body's centre standing on the top of layer `top` of a column.
    static glm::dvec3 standing_on(const BlockCell& c, int top) {
        return Geom::direction(c.face, c.i + 0.5, c.j + 0.5) * (Geom::layer_radius(top) + 1.0 + 0.91);
    }
    // Puts the hero there and lets it settle on the floor. Edits made just
    // before are meshed and solid first, or the hero would land on the shape
    // the ground had before them.
    void stand(const BlockCell& c, int top) {
        ASSERT_TRUE(run_until_idle());
        player->set_position_d(standing_on(c, top));
        player->velocity = glm::dvec3(0.0);
        player->init_facing();
        for (int k = 0; k < 30; ++k) frame();
    }
    double radius() const { return glm::length(player->position_d()); }
    glm::dvec3 up() const { return player->up_vector(); }
    double vertical_speed() const { return glm::dot(player->velocity, up()); }
    double ground_speed() const {
        const glm::dvec3 v = player->velocity - up() * vertical_speed();
        return glm::length(v);
    }
};
