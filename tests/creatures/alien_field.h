#pragma once
// The flat world with aliens on it: the alien pack on a small world whose
// clock stamps every blow the hero takes, and the hero placed along the
// surface from a fixed point.
#include <functional>

#include "creatures/alien_pack.h"
#include "creatures/flat_life.h"
#include "world/fake_object_net.h"

inline constexpr double ALIEN_DT = 1.0 / 60.0;

struct AlienField : FlatLife {
    double clock = 0.0;
    std::vector<double> hit_times;
    void hit_hero(int amount, const glm::dvec3& from) override {
        FlatLife::hit_hero(amount, from);
        hit_times.push_back(clock);
    }
};

struct Aliens {
    AlienField world;
    MobRegistry registry;
    AlienPack pack{registry};
    FakeObjectNet net;
    double slowed = 0.0;
    Aliens() {
        pack.set_world(&world);
        pack.set_seed(11);
        pack.slow = [this](double s) { slowed = s; };
    }
    static glm::dvec3 at() { return FlatLife::ground(2000.5, 2000.5); }
    static glm::dvec3 side(const glm::dvec3& p) { return glm::normalize(glm::cross(p, glm::dvec3(1, 0, 0))); }
    void hero_off(double metres) { world.hero_at = at() + side(at()) * metres; }
    void run(double s, const std::function<void()>& each = {}) {
        for (int n = 0; n < int(s / ALIEN_DT + 0.5); ++n) {
            world.clock += ALIEN_DT;
            pack.physics_step(ALIEN_DT);
            if (each) each();
        }
    }
};

