#include "world/prop_footprint.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "planet/geom.h"
#include "world/item_ids.h"

namespace {

constexpr int FACE = 4, I = 2176, J = 2176, Y = 70;
const BlockCell AT{FACE, I, J, Y};
const BlockCell NO_CELL{-1, 0, 0, 0};

glm::dvec3 centre(const BlockCell& c) { return Geom::block_center(c.face, c.i, c.j, c.y); }

// The point `metres` from the centre of AT towards the centre of the cell east of it.
glm::dvec3 towards_east(double metres) {
    const glm::dvec3 from = centre(AT), to = centre({FACE, I + 1, J, Y});
    return from + glm::normalize(to - from) * metres;
}

}  // namespace

// Every tall kind holds the one cell over its own and no other; a bed holds
// what its reach covers, with or without a filed cell; a prop with no cell
// (or one in bedrock) holds nothing else.
TEST(PropFootprint, tall_props_hold_the_cell_above_beds_their_reach) {
    struct Case {
        const char* what;
        int item;
        BlockCell prop_cell;
        glm::dvec3 position;
        BlockCell cell;
        bool taken;
    };
    const Case cases[] = {
        {"a fence over its cell", ItemIds::FENCE, AT, centre(AT), {FACE, I, J, Y + 1}, true},
        {"a gate over its cell", ItemIds::GATE, AT, centre(AT), {FACE, I, J, Y + 1}, true},
        {"a door under its cell", ItemIds::DOOR, AT, centre(AT), {FACE, I, J, Y - 1}, false},
        {"a door, the next column up", ItemIds::DOOR, AT, centre(AT), {FACE, I + 1, J, Y + 1}, false},
        {"a door, another face", ItemIds::DOOR, AT, centre(AT), {FACE + 1, I, J, Y + 1}, false},
        {"a chest over its cell", ItemIds::CHEST, AT, centre(AT), {FACE, I, J, Y + 1}, false},
        {"a door without a cell", ItemIds::DOOR, NO_CELL, centre(AT), AT, false},
        {"a door in bedrock", ItemIds::DOOR, {FACE, I, J, 0}, centre(AT), {FACE, I, J, 0}, false},
        {"a bed just within reach", ItemIds::BED, NO_CELL, towards_east(PropFootprint::BED_REACH - 0.01), AT, true},
        {"a bed just out of reach", ItemIds::BED, AT, towards_east(PropFootprint::BED_REACH + 0.01), AT, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(PropFootprint::takes(k.item, k.prop_cell, k.position, k.cell), k.taken);
    }
}
