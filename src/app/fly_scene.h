#pragma once
// The planet without a hero: the World follows a free-flying camera. Tools
// and tests use it to look at the streamed planet from chosen viewpoints.
#include <utility>

#include "app/world_parts.h"
#include "engine/scene/node.h"
#include "sky/solar_system.h"
#include "world/free_camera.h"
#include "world/world.h"

class FlyScene final : public engine::Node {
public:
    explicit FlyScene(WorldSettings::Source settings = {}, const WorldPartsSetup& parts = {})
        : engine::Node("Game") {
        auto world = std::make_unique<World>();
        world->set_settings_source(std::move(settings));
        install_world_parts(*world, parts);
        _world = static_cast<World*>(add_child(std::move(world)));
        _camera = make_child<FreeCamera>();
        make_child<SolarSystem>();
    }
    World* world() const { return _world; }
    FreeCamera* camera() const { return _camera; }

protected:
    void _ready() override { _world->set_player(_camera); }

private:
    World* _world = nullptr;
    FreeCamera* _camera = nullptr;
};
