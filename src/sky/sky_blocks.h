#pragma once
// What the storm, the tree fires and the rain mask need of the planet's
// blocks: reads by column and layer (across face edges), clearing a cell,
// and the places where a strike may not dig. The World's sky part adapts
// its blocks to it; tests hand in a small grid.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "planet/vox.h"

struct SkyCell {
    int face = 0;
    int i = 0;
    int j = 0;
    int y = 0;
    friend bool operator==(const SkyCell&, const SkyCell&) = default;
};

class SkyBlocks {
public:
    virtual ~SkyBlocks() = default;
    // The block at a cell; a cell of a chunk not loaded reads as air.
    virtual BlockId block(int face, int i, int j, int y) const = 0;
    // Writes air into a cell as a local edit.
    virtual void set_air(const SkyCell& cell) = 0;
    virtual bool in_safe_spawn(const glm::dvec3& pos) const = 0;
    virtual bool claimed(const glm::dvec3& pos) const = 0;
    // Radius of the top face of the highest block of the column under pos;
    // negative when its chunk is not loaded.
    virtual double ground_radius_below(const glm::dvec3& pos) const = 0;
    // The leaves that lose their hold when the given logs go.
    virtual std::vector<SkyCell> orphan_leaves(const SkyCell& trunk, const std::vector<SkyCell>& logs) const = 0;
};
