#pragma once
// The tests' hero as a hazard sees it: it stands at `feet` and records every
// bite (at the test's `clock`), cause, hold on its legs, notice and gift.
#include <map>
#include <string>
#include <vector>

#include "engine/render/node_3d.h"
#include "world/prey.h"

struct FakePrey final : engine::Node3D, Prey {
    struct Bite {
        double t = 0.0;
        double amount = 0.0;
        glm::dvec3 from{0.0};
    };
    glm::dvec3 feet{0.0};
    double clock = 0.0;
    std::vector<Bite> bites;
    std::vector<std::string> causes, notices;
    double slowed = 0.0;
    std::string why;
    std::map<ItemId, int> given;

    glm::dvec3 prey_position() const override { return feet; }
    void prey_damage(double amount, const glm::dvec3& from) override { bites.push_back({clock, amount, from}); }
    void prey_cause(std::string_view c) override { causes.emplace_back(c); }
    void prey_slow(double s, std::string_view w) override {
        slowed = s;
        why = w;
    }
    void prey_notice(std::string_view t) override { notices.emplace_back(t); }
    void prey_give(ItemId item, int count) override { given[item] += count; }
};
