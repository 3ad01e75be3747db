#pragma once
// The game scene: the parent of World, SolarSystem, Player, HUD, Touch and
// the loading cover.
// The solar system comes before the hero so that planet 0 is loaded when the
// hero takes the spawn point at its start-up.
#include <glm/vec4.hpp>

#include "app/world_parts.h"
#include "engine/scene/node.h"
#include "frontend/loading_overlay.h"
#include "frontend/save_records.h"
#include "player/player.h"
#include "sky/solar_system.h"
#include "ui/hud.h"
#include "ui/touch.h"
#include "world/world.h"

class GameScene final : public engine::Node {
public:
    static constexpr glm::vec4 CLEAR_COLOUR{0.46f, 0.66f, 0.92f, 1.0f};

    // The hero's links (input, settings, save) are set on player() before the
    // scene enters the tree.
    explicit GameScene(WorldSettings::Source settings = {}, const WorldPartsSetup& parts = {})
        : engine::Node("Game") {
        auto world = std::make_unique<World>();
        world->set_settings_source(std::move(settings));
        install_world_parts(*world, parts);
        _world = world.get();
        add_child(std::move(world));
        auto* system = make_child<SolarSystem>();
        system->collect_planet = &SaveRecords::collect_planet;
        system->restore_planet = &SaveRecords::restore_planet;
        _player = make_child<Player>();
        _hud = make_child<HUD>();
        _touch = make_child<Touch>();
        // Hides the world for its first seconds while the chunks stream in.
        make_child<LoadingOverlay>();
    }

    World* world() const { return _world; }
    Player* player() const { return _player; }
    HUD* hud() const { return _hud; }
    Touch* touch() const { return _touch; }

private:
    World* _world = nullptr;
    Player* _player = nullptr;
    HUD* _hud = nullptr;
    Touch* _touch = nullptr;
};
