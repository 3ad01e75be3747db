#pragma once
// The tests' flytrap host: it counts the snaps and keeps each nectar drop
// (where and how much) instead of making one in a World.
#include <vector>

#include "creatures/flytrap_host.h"

class FakeFlytrapHost final : public FlytrapHost {
public:
    struct Drop {
        glm::dvec3 at;
        int count;
    };
    void snapped(const Flytrap&) override { ++snaps; }
    void drop_nectar(const glm::dvec3& at, int count) override { drops.push_back({at, count}); }

    int snaps = 0;
    std::vector<Drop> drops;
};
