#pragma once
// The World's blocks as the storm, the tree fires and the rain mask see them.
#include "sky/sky_blocks.h"

class World;

class WorldSkyBlocks final : public SkyBlocks {
public:
    explicit WorldSkyBlocks(World& world) : _world(world) {}
    BlockId block(int face, int i, int j, int y) const override;
    void set_air(const SkyCell& cell) override;
    // The spawn guard the block layer knows (the server's, online).
    bool in_safe_spawn(const glm::dvec3& pos) const override;
    bool claimed(const glm::dvec3& pos) const override;
    double ground_radius_below(const glm::dvec3& pos) const override;
    // The World's leaf rule (its trees part); none without that part.
    std::vector<SkyCell> orphan_leaves(const SkyCell& trunk, const std::vector<SkyCell>& logs) const override;

private:
    World& _world;
};
