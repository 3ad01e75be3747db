/*
 * Answers the storm's questions about blocks, claims and ground by passing them to the World, and
 * turns its cells into the sky's own type and back. It keeps only a reference, so the World has to
 * outlive it.
 */
#include "sky/world_sky_blocks.h"

#include "world/block_net.h"
#include "world/trees_part.h"
#include "world/world.h"
#include "world/world_blocks.h"

BlockId WorldSkyBlocks::block(int face, int i, int j, int y) const { return _world.get_block_ijy(face, i, j, y); }

void WorldSkyBlocks::set_air(const SkyCell& c) { _world.set_block_ijy(c.face, c.i, c.j, c.y, Vox::AIR); }

bool WorldSkyBlocks::in_safe_spawn(const glm::dvec3& pos) const {
    return _world.blocks().net().net_spawn_guarded(pos);
}

// Owner 0 means that nobody has claimed the place.
bool WorldSkyBlocks::claimed(const glm::dvec3& pos) const { return _world.claim_owner_at(pos) != 0; }

double WorldSkyBlocks::ground_radius_below(const glm::dvec3& pos) const { return _world.ground_radius_below(pos); }

std::vector<SkyCell> WorldSkyBlocks::orphan_leaves(const SkyCell& trunk, const std::vector<SkyCell>& logs) const {
    // The same leaf rule as a felled tree's: a burnt crown loses exactly the
    // leaves an axe would have left unheld.
    const TreesPart* trees = _world.part<TreesPart>();
    if (!trees) return {};
    std::vector<BlockCell> gone;
    gone.reserve(logs.size());
    // Passed as already gone although they may still stand: TreeFires::step asks for the leaves
    // before it clears the logs.
    for (const SkyCell& c : logs) gone.push_back({c.face, c.i, c.j, c.y});
    std::vector<SkyCell> out;
    for (const BlockCell& c : trees->orphan_leaves(trunk.face, trunk.i, trunk.j, gone))
        out.push_back({c.face, c.i, c.j, c.y});
    return out;
}
