#pragma once
// The game scene: the parent of World, Player, HUD, Touch and SolarSystem once
// those exist. For now an empty scene under a sky-blue clear colour.
#include <glm/vec4.hpp>

#include "engine/scene/node.h"

class GameScene final : public engine::Node {
public:
    static constexpr glm::vec4 CLEAR_COLOUR{0.46f, 0.66f, 0.92f, 1.0f};
    GameScene() : engine::Node("Game") {}
};
