#pragma once
// The sound of water nearby: every 0.5 s the water blocks at 27 points
// around the hero (3 m ahead, behind, left and right, a metre up and down)
// are counted; the loop plays louder with more of them, silent with none.
#include <functional>
#include <optional>

#include <glm/vec3.hpp>

class WaterAmbience {
public:
    static constexpr double CHECK_EVERY = 0.5;
    static constexpr double QUIET_DB = -24.0;
    static constexpr double SPAN_DB = 18.0;
    static constexpr int FULL_COUNT = 12;

    using IsWater = std::function<bool(const glm::dvec3& at)>;

    static int count(const glm::dvec3& pos, const glm::dvec3& fwd, const glm::dvec3& up, const IsWater& is_water);
    // The loop's volume for a count above 0.
    static double volume_db(int count);

    // Every frame: a count when one was due, else none.
    std::optional<int> update(double delta_seconds, const glm::dvec3& pos, const glm::dvec3& fwd,
                              const glm::dvec3& up, const IsWater& is_water);

private:
    double _check = 0.0;
};
