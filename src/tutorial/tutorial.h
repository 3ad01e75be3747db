#pragma once
// The tutorial node. Until the tutorial exists it is never switched on, so the
// World never makes it; the interface the World calls is here.
#include <glm/vec3.hpp>

#include "engine/scene/node.h"

class World;

class Tutorial final : public engine::Node {
public:
    Tutorial() : engine::Node("Tutorial") {}

    World* world = nullptr;
    int zone = 0;

    // The process-wide tutorial flag.
    static bool is_on() { return false; }
    // The training ground's one-time gift for a graduate, used up when taken;
    // nobody has graduated until the training ground exists.
    static bool take_gift() { return false; }
    // Where the hero starts in the current zone.
    glm::dvec3 zone_start() const { return glm::dvec3(0.0); }
    // The player changed a block offline; the zones count it once they exist.
    void on_player_block(int /*face*/, int /*i*/, int /*j*/, int /*y*/, int /*blk*/) { ++player_blocks; }
    int player_blocks = 0;
};
