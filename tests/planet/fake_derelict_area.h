#pragma once
// The tests' derelict site: without a centre every column lies in it, at its
// middle; with one, a square of 2 × `half_m` metres about it (3000 m from the
// planet's centre). Its ground is `ground`, or the natural height when unset.
#include <cmath>
#include <optional>

#include <glm/geometric.hpp>

#include "planet/derelict_area.h"

struct FakeDerelictArea final : DerelictArea {
    std::optional<glm::dvec3> centre;
    double half_m = 20.0;
    std::optional<int> ground;
    std::optional<glm::dvec2> local(const glm::dvec3& dir) const override {
        if (!centre) return glm::dvec2(0.0);
        const glm::dvec3 v = (dir - *centre) * 3000.0;
        if (std::abs(v.x) > half_m || std::abs(v.y) > half_m || glm::dot(dir, *centre) < 0) return std::nullopt;
        return glm::dvec2(v.x, v.y);
    }
    int platform(const glm::dvec2&, int natural) const override { return ground.value_or(natural); }
};
