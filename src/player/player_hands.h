#pragma once
// The hero's hands as one part the Player owns: the mining step and the use
// dispatcher over the same neighbours, and the frame-loop steps that drive
// them (reset while a panel is open or the control is released, one mining
// step while it is held, the swing falling back every frame).
#include <cstdint>

#include "player/block_placer.h"
#include "player/mining.h"

class PlayerHands {
public:
    PlayerHands(HandHero& hero, HandWorld& world, HandEffects& fx, HandReach& reach, UseActions& uses,
                int64_t seed)
        : mining({hero, world, fx, reach, uses}, seed), placer({hero, world, fx, reach, uses}) {}

    Mining mining;
    BlockPlacer placer;

    // One frame: `panel_open` is the crafting, personal, container or pager
    // panel (the pause menu does not count); `mine_held` the mine control
    // with the weapons' own turn already taken out. Returns the mining
    // fraction for the HUD's bar.
    double frame(double delta_seconds, bool mine_held, bool panel_open) {
        if (panel_open || !mine_held)
            mining.reset_mining();
        else
            mining.mine_step(delta_seconds);
        mining.fall_swing(delta_seconds);
        return panel_open ? 0.0 : mining.mine_fraction();
    }
    void use() { placer.place_block(); }
};
