#pragma once
// A member of the group "fire_sources": answers whether a fire of its own
// burns within a radius of a point.
#include <glm/vec3.hpp>

class FireSource {
public:
    static constexpr const char* GROUP = "fire_sources";
    static constexpr double NEAR_RADIUS = 2.5;
    virtual ~FireSource() = default;
    virtual bool burning_near(const glm::dvec3& position, double radius) const = 0;
};
