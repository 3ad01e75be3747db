#pragma once
// Ruins with loot crates and radiation. Until their pieces are built a ruin
// keeps where it stands and the seed its pieces will be drawn from.
#include <glm/vec3.hpp>

#include "engine/core/rng.h"
#include "engine/scene/node.h"

class Ruins final : public engine::Node {
public:
    Ruins() : engine::Node("Ruins") {}

    // Places the ruins at the centre, drawing their pieces from the generator.
    void setup(engine::Node* world, const glm::dvec3& at, engine::Rng& /*generator*/) {
        this->world = world;
        centre = at;
    }

    engine::Node* world = nullptr;
    glm::dvec3 centre{0.0};
};
