#pragma once
// The game scene: the parent of World, Player, HUD, Touch and SolarSystem.
// Until the hero exists, "Player" is a free-flying camera that the World
// follows, and the solar system loads planet 0 at start-up.
#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/node.h"
#include "sky/solar_system.h"
#include "world/free_camera.h"
#include "world/world.h"

class GameScene final : public engine::Node {
public:
    static constexpr glm::vec4 CLEAR_COLOUR{0.46f, 0.66f, 0.92f, 1.0f};

    explicit GameScene(WorldSettings::Source settings = {}) : engine::Node("Game") {
        auto world = std::make_unique<World>();
        world->set_settings_source(std::move(settings));
        _world = world.get();
        add_child(std::move(world));
        _camera = make_child<FreeCamera>();
        make_child<SolarSystem>();
    }

    World* world() const { return _world; }
    FreeCamera* camera() const { return _camera; }

protected:
    // After the solar system loaded planet 0: start above the spawn point,
    // looking out over the land, and let the World follow the camera.
    void _ready() override {
        const glm::dvec3 spawn = _world->get_spawn_position();
        const glm::dvec3 up = glm::normalize(spawn);
        const glm::dvec3 east = glm::normalize(glm::cross(glm::dvec3(0, 1, 0), up));
        _camera->place(spawn + up * 6.0, east - up * 0.25);
        _world->set_player(_camera);
    }

private:
    World* _world = nullptr;
    FreeCamera* _camera = nullptr;
};
