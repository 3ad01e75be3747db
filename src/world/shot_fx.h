#pragma once
// The short-lived look of an energy shot: a thin beam that fades in 0.1 s, a
// glowing pulse that flies the shot's length at 160 m/s, and on a hit a flash
// and a burst of sparks. Every node frees itself; a planet leave does not
// wait for them.
#include <glm/vec3.hpp>

namespace engine {
class Node;
}

class ShotFx {
public:
    static constexpr double MIN_LENGTH = 0.05;
    static constexpr double PULSE_MIN_LENGTH = 0.5;
    static constexpr double PULSE_SPEED = 160.0;
    static constexpr double BEAM_FADE = 0.1;
    static constexpr double FLASH_FADE = 0.15;
    static constexpr double SPARKS_LIFE = 0.35;
    static constexpr double SPARKS_FREED = 0.8;
    static constexpr int SPARKS = 10;

    struct Plan {
        bool beam = false;
        bool pulse = false;
        bool flash = false;  // the flash and the sparks
        double length = 0.0;
        double pulse_seconds = 0.0;
    };
    static Plan plan(const glm::dvec3& from, const glm::dvec3& to, bool hit);
    // Adds the shot's nodes under `parent` (the World).
    static Plan draw(engine::Node& parent, const glm::dvec3& from, const glm::dvec3& to, const glm::vec3& colour,
                     bool hit);
};
