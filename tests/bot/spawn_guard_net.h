// An online game whose spawn guard (its safe ground) covers everything
// within `r` metres of `centre`, for sandboxes that need the town's rules
// without a server.
#pragma once

#include <cstdint>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "world/block_net.h"

struct SpawnGuardNet final : BlockNet {
    glm::dvec3 centre{0.0};
    double r = 0.0;
    bool net_online() const override { return true; }
    bool net_client() const override { return false; }
    bool net_spawn_guarded(const glm::dvec3& pos) const override { return glm::distance(pos, centre) < r; }
    int64_t net_account() const override { return 1; }
    void ask_block(int, int, int, int, int, int) override {}
};
