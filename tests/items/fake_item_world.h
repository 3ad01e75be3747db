#pragma once
// The tests' item world: the day clock and the Unix clock say what the test
// set (no day clock and second 0 unless told), and the twig snaps, grave
// crumbles and gathered mushroom spots are kept in order.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "items/item_world.h"

struct FakeItemWorld final : ItemWorld {
    std::optional<DayTime> day;
    double unix_now = 0.0;
    std::vector<std::pair<glm::dvec3, int64_t>> snaps;
    std::vector<std::pair<glm::dvec3, int>> crumbles;
    std::vector<glm::dvec3> picked;

    std::optional<DayTime> day_clock() const override { return day; }
    double unix_seconds() const override { return unix_now; }
    void twig_snap(const glm::dvec3& at, int64_t seed) override { snaps.emplace_back(at, seed); }
    void grave_crumble(const glm::dvec3& at, int seed) override { crumbles.emplace_back(at, seed); }
    void mushroom_picked(const glm::dvec3& at) override { picked.push_back(at); }
};
