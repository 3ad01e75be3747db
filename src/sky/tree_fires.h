#pragma once
// Trees set on fire by lightning: finding the trunk near a struck cell, the
// burning zone a player catches fire in, and burning the tree down after
// 9 s. The visuals (flames, glow, crackle) belong to WeatherFx, keyed by
// each fire's serial.
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "sky/sky_blocks.h"

struct TreeFire {
    int64_t serial = 0;
    int f = 0, i = 0, j = 0;
    int base = 0, top = 0;
    glm::dvec3 pos{0.0};  // the crown point
    double t = 9.0;
    int64_t id = -1;
    bool mine = false;
    bool done = false;
};

// What one step did: fires that burnt down (with the cells they cleared,
// for the owner's report) and fires whose last embers went out.
struct TreeFireStep {
    struct Burnt {
        TreeFire fire;
        std::vector<SkyCell> report;  // non-empty only for the owner's edits
    };
    std::vector<Burnt> burnt;
    std::vector<int64_t> removed;
};

class TreeFires {
public:
    static constexpr double BURN_TIME = 9.0;
    static constexpr double EMBERS = 2.5;  // seconds the glow lingers after burning down

    // The trunk a strike at (f, i, j, y) sets on fire, or none.
    static std::optional<TreeFire> find_trunk(int f, int i, int j, int y, const SkyBlocks& blocks);
    // Starts a fire; returns it, or none when no trunk is near or that trunk
    // already burns.
    const TreeFire* ignite(int f, int i, int j, int y, int64_t id, bool mine, const SkyBlocks& blocks);
    bool burning_near(const glm::dvec3& pos, double radius = 2.5) const;
    // Ages every fire; `online_client` says this peer is a client of a server
    // (then a fire it does not own changes no blocks).
    TreeFireStep step(double delta, SkyBlocks& blocks, bool online_client);

    const std::vector<TreeFire>& fires() const { return _fires; }

private:
    std::vector<TreeFire> _fires;
    int64_t _next_serial = 1;
};
