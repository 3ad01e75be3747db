#pragma once
// The fish of the seas around the player. Until fish swim it only keeps its
// World.
#include "engine/scene/node.h"

class World;

class WaterFish final : public engine::Node {
public:
    WaterFish() : engine::Node("WaterFish") {}
    void setup(World* world) { _world = world; }
    World* world() const { return _world; }

private:
    World* _world = nullptr;
};
