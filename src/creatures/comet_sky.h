#pragma once
// The night's comet: now and then, while the sun stands well below the
// player's horizon, one crosses the sky 900 m above the player along a
// 2800 m chord in about 17 s, and goes as soon as the dawn comes near. This
// is its clock and path; the look follows it.
#include <cstdint>
#include <optional>

#include <glm/vec3.hpp>

#include "engine/core/rng.h"

class CometSky {
public:
    static constexpr double FIRST = 90.0;
    static constexpr double EVERY_MIN = 150.0, EVERY_MAX = 420.0;
    static constexpr double RATE = 0.06;  // progress per second
    static constexpr double START_BELOW = -0.15;
    static constexpr double END_ABOVE = -0.05;
    static constexpr double HEIGHT = 900.0;
    static constexpr double HALF_CHORD = 1400.0;
    static constexpr double WANDER = 400.0;
    static constexpr int PALETTES = 4;

    struct Comet {
        glm::dvec3 start{0.0}, end{0.0};
        double progress = 0.0;
        int palette = 0;
        glm::dvec3 position() const { return start + (end - start) * progress; }
    };

    void set_seed(int64_t seed) { _rng.set_seed(seed * 17 + 0xC0E7); }
    // One frame: the player's place and the sun's height over it.
    void update(double delta, const glm::dvec3& player, double sun_height);
    // A comet starting now over the player.
    void spawn(const glm::dvec3& player);

    const std::optional<Comet>& comet() const { return _comet; }
    double timer() const { return _timer; }

private:
    engine::Rng _rng{0xC0E7};
    std::optional<Comet> _comet;
    double _timer = FIRST;
};
