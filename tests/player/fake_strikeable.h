#pragma once
// The tests' thing that takes blows: a node (so a World can hold it) that
// keeps every blow's amount, and needs a tool only when the test says so.
#include <numeric>
#include <vector>

#include "engine/render/node_3d.h"
#include "items/hand_strikeable.h"

struct FakeStrikeable final : engine::Node3D, HandStrikeable {
    FakeStrikeable() : engine::Node3D("Creature") {}
    bool tool_needed = false;
    std::vector<double> blows;
    void take_damage(double amount, const glm::dvec3&) override { blows.push_back(amount); }
    bool needs_tool() const override { return tool_needed; }
    double taken() const { return std::accumulate(blows.begin(), blows.end(), 0.0); }
};
