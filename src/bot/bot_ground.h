#pragma once
// BotGround: the bot's small questions about the blocks around its hero:
// the cell it stands on, whether a cell is solid, which block a cell holds,
// and a cell's centre. It keeps no state of its own; it reads the hero, the
// world and the path finder through the bot, so it answers for the world of
// the moment (a scene change swaps them under it).
#include <glm/vec3.hpp>

#include "planet/block_cell.h"

class Bot;

class BotGround {
public:
    explicit BotGround(Bot& bot) : _b(bot) {}

    // The cell the hero stands on; NO_CELL without a hero or a world.
    GridCell stand_now() const;
    bool solid_at(const GridCell& c) const;
    // The cell's chunk is in the client, its blocks read as they stand (a
    // released or not yet loaded chunk reads as air).
    bool loaded_at(const GridCell& c) const;
    // The block id of the cell, 0 (air) without a world.
    int block_at(const GridCell& c) const;
    static glm::dvec3 cell_centre(const GridCell& c);

private:
    Bot& _b;
};
