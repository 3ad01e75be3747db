#pragma once
// Storm effects: lightning and thunder while it rains at night. Without
// weather no storm builds, so `heavy` stays 0 and nothing burns.
#include <glm/vec3.hpp>

#include "engine/scene/node.h"

class World;

class WeatherFx final : public engine::Node {
public:
    WeatherFx() : engine::Node("WeatherFx") {}

    double heavy = 0.0;

    void setup(World* world) {
        _world = world;
        add_to_group("fire_sources");
    }
    void update(double /*delta_seconds*/) {}
    bool burning_near(const glm::dvec3& /*position*/, double /*radius*/ = 2.5) const { return false; }

private:
    World* _world = nullptr;
};
