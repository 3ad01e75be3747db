#pragma once
// The tests' creatures as the hero's horn and tufts meet them: `warriors`
// flee each horn, and each chicken call is kept (where, how far).
#include <vector>

#include "player/hero_creatures.h"

class FakeHeroCreatures final : public HeroCreatures {
public:
    struct Call {
        glm::dvec3 at;
        double within;
    };
    int scare_warriors(double, double) override { return warriors; }
    void call_chickens(const glm::dvec3& at, double within) override { calls.push_back({at, within}); }

    int warriors = 0;
    std::vector<Call> calls;
};
