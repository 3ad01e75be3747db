#pragma once
// Until the hero exists: the free camera digs the block under its crosshair
// (within the hero's reach) through the player's own edit path.
class World;
class FreeCamera;

class FreeDig {
public:
    static constexpr double REACH = 6.0;
    // True when a block was dug (or, online, asked for).
    static bool dig_under_crosshair(World& world, const FreeCamera& camera);
};
