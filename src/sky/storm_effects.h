#pragma once
// What a storm does to the game around it: a bolt burns the local hero and
// strikes the creatures near its ground, an online owner reports the cells
// it cleared, and the thunder and the burning trees' crackle sound. The game
// scene implements it (app/scene_storm_effects.h); a storm a test builds
// alone has none, and then a strike only changes the blocks and the look.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "sky/sky_blocks.h"

namespace engine {
class Node3D;
}

class StormEffects {
public:
    virtual ~StormEffects() = default;
    // The player at the strike: cause "Молния", 16 damage, burning 4 s, the notice.
    virtual void hit_player(const glm::dvec3& ground) = 0;
    // Creatures within the radius of the ground point take the damage.
    virtual void hit_creatures(const glm::dvec3& ground, double radius, double damage) = 0;
    // An online owner's cleared cells for the server.
    virtual void report_cells(int64_t bolt_id, const std::vector<SkyCell>& cells) = 0;
    // Starts building the thunder sounds on a worker.
    virtual void prewarm_thunder() = 0;
    // Starts a tree fire's crackle at its node (freed with the node).
    virtual void start_crackle(engine::Node3D& fire_node) = 0;
    // Plays an already built thunder; false when none is built yet or there
    // is nothing to play it with.
    virtual bool play_thunder(int kind, int variant, double db, double pitch) = 0;
};
