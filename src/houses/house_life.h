#pragma once
// House life: houses found around chests, mice and the house cat. Nothing
// lives in houses yet; the node exists so the World's start-up and planet
// changes treat it as the permanent child it will be.
#include "engine/scene/node.h"

class World;

class HouseLife final : public engine::Node {
public:
    HouseLife() : engine::Node("HouseLife") {}
    World* world = nullptr;
};
