#pragma once
// The planet without a hero: the World follows a free-flying camera. Tools
// and tests use it to look at the streamed planet from chosen viewpoints.
#include <utility>

#include "engine/scene/node.h"
#include "sky/solar_system.h"
#include "world/free_camera.h"
#include "world/world.h"

class FlyScene final : public engine::Node {
public:
    explicit FlyScene(WorldSettings::Source settings = {}) : engine::Node("Game") {
        _world = make_child<World>();
        _world->set_settings_source(std::move(settings));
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
