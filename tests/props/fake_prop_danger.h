#pragma once
// The tests' hostiles for props: one is near any point whenever the test's
// flag says so.
#include "props/prop_danger.h"

struct FakePropDanger final : PropDanger {
    bool& near;
    explicit FakePropDanger(bool& zombie) : near(zombie) {}
    bool zombie_near(const glm::dvec3&, double) override { return near; }
};
