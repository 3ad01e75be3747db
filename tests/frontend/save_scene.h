/*
 * Builds the objects a save or load works on and keeps raw pointers to them for tests to inspect.
 * The scene tree owns the nodes once the constructor ends, so the pointers serve only while the
 * SaveScene lives. The hero stands apart: no scene here adds it, and it answers from public fields
 * that a test sets or reads.
 */
#pragma once
// A headless game scene (World, SolarSystem, Player) for save tests, and a
// small hero that records what a load asks of it.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/world_parts.h"
#include "engine/scene/scene_tree.h"
#include "frontend/save_hero.h"
#include "frontend/settings.h"
#include "houses/houses_part.h"
#include "sky/sky_part.h"
#include "player/player.h"
#include "sky/solar_system.h"
#include "world/world.h"

struct SaveScene {
    // Member order matters: settings is built from settings_file, and tree, declared later, is
    // destroyed before settings, so the pointer held by the player does not outlive its target.
    std::filesystem::path settings_file;
    Settings settings;
    engine::SceneTree tree;
    World* world = nullptr;
    SolarSystem* system = nullptr;
    Player* player = nullptr;

    explicit SaveScene(bool with_player = true, std::vector<WorldPart> parts = {WorldPart::HOUSES, WorldPart::SKY})
        : settings_file(temp_file()), settings(settings_file, false) {
        auto scene = std::make_unique<engine::Node>("Game");
        auto w = std::make_unique<World>();
        w->render_distance = 1;
        w->worker_count = 2;
        install_world_parts(*w, {.only = std::move(parts)});
        // Taken before the move below, which leaves w null.
        world = w.get();
        scene->add_child(std::move(w));
        system = scene->make_child<SolarSystem>();
        if (with_player) {
            player = scene->make_child<Player>();
            player->settings = &settings;
            player->clock_ms = [] { return 1.0e6; };
        }
        tree.set_current_scene(std::move(scene));
    }
    ~SaveScene() {
        // The error_code overload does not throw, which a destructor must not do, and a file that
        // was not written is no error.
        std::error_code ec;
        std::filesystem::remove(settings_file, ec);
    }
    static std::filesystem::path temp_file() {
        static int n = 0;
        // The process id keeps parallel test runs apart, the counter keeps scenes within one
        // process apart.
        return std::filesystem::temp_directory_path() /
               ("lv_save_scene_" + std::to_string(::getpid()) + "_" + std::to_string(++n) + ".cfg");
    }
    // The part is not checked for null, so the scene must have been built with WorldPart::SKY.
    Sky* sky() const { return world->part<SkyPart>()->sky(); }
    HouseLife* house_life() const { return world->part<HousesPart>()->house_life(); }
    template <class T>
    std::vector<T*> all() const {
        // Looks at direct children of the world only; deeper nodes are not found.
        std::vector<T*> out;
        for (engine::Node* c : world->children())
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }
};

struct FakeHero final : engine::Node, SaveHero {
    FakeHero() : engine::Node("FakeHero") {}
    HeroRecord record;
    std::optional<HeroLoad> loaded;
    int skin = -2;
    std::string name = "?";
    CraftState craft;
    std::vector<glm::dvec3> ships;
    std::optional<glm::dvec3> moved;
    int belt_refreshes = 0;

    HeroRecord save_hero() const override { return record; }
    void load_hero(const HeroLoad& load) override { loaded = load; }
    void take_hero(int s, std::string_view n) override {
        skin = s;
        name = std::string(n);
    }
    int hero_skin_code() const override { return skin; }
    std::string hero_display_name() override { return name; }
    CraftState& crafted_set() override { return craft; }
    bool make_ship(const glm::dvec3& at) override {
        ships.push_back(at);
        // Reports success though no node is made; own_ship() still returns null afterwards.
        return true;
    }
    void move_to(const glm::dvec3& at) override { moved = at; }
    void refresh_belt() override { ++belt_refreshes; }
    // The interface's answers this fake keeps as they are.
    engine::Node* own_ship() const override { return nullptr; }
    glm::dvec3 own_ship_position() const override { return glm::dvec3(0.0); }
    void turn_to(const glm::dvec3& /*fwd*/) override {}
};
