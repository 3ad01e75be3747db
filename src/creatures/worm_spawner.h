#pragma once
// The sand worms of the desert planet: every 25 to 45 s (20 s at first) a
// worm may come up to two a game day, at least a third of a day after the
// last one, lying burrowed in sand 45 to 70 m from the player. None comes
// while the player sits in or rides a ship, stands within 120 m of the
// Kvarra camp or more than 4 m under the generated surface, or has a living
// worm within 150 m, and none inside the protected spawn zone.
#include <cstdint>
#include <optional>

#include <glm/vec3.hpp>

#include "creatures/life_world.h"
#include "creatures/alien_pack.h"
#include "engine/core/rng.h"

class WormSpawner {
public:
    static constexpr double FIRST_WAIT = 20.0;
    static constexpr double WAIT_MIN = 25.0, WAIT_MAX = 45.0;
    static constexpr int PER_DAY = 2;
    static constexpr double DAY_LENGTH = 900.0;
    static constexpr double CAMP_CLEAR = 120.0;
    static constexpr double WORM_CLEAR = 150.0;
    static constexpr double UNDERGROUND = 4.0;
    static constexpr int TRIES = 6;
    static constexpr double RING_MIN = 45.0, RING_MAX = 70.0;

    // What the frame knows of the player and the planet.
    struct Frame {
        glm::dvec3 player{0.0};
        bool in_ship = false;     // seated in a ship or aboard one
        int64_t day = 0;          // the sky clock's day (0 without one)
        double day_length = DAY_LENGTH;
        std::optional<glm::dvec3> camp;  // the Kvarra camp's centre, when the planet has one
    };

    WormSpawner(AlienPack& aliens, LifeWorld& world) : _aliens(aliens), _world(world) {}
    void set_seed(int64_t seed) { _rng.set_seed(seed * 37 + 0x5A9D); }

    // One frame; answers the worm that came, if one did.
    SandWorm* update(double delta, const Frame& f);

    double timer() const { return _timer; }
    int count_today() const { return _count; }
    // Seconds on the spawner's own clock, which runs with the frames.
    double clock() const { return _clock; }

private:
    SandWorm* _spawn(const glm::dvec3& player);
    bool _underground(const glm::dvec3& player) const;

    AlienPack& _aliens;
    LifeWorld& _world;
    engine::Rng _rng{0x5A9D};
    double _timer = FIRST_WAIT;
    int64_t _day = -1;
    int _count = 0;
    double _last = -1.0e6;
    double _clock = 0.0;
};
