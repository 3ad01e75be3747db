#pragma once
// A burning thing the hero can catch fire from (camp fires, burning wrecks,
// lightning fires): the members of the scene group "fire_sources" answer
// whether they burn near a point.
#include <glm/vec3.hpp>

class FireSource {
public:
    static constexpr const char* GROUP = "fire_sources";
    virtual ~FireSource() = default;
    virtual bool burning_near(const glm::dvec3& pos) const = 0;
};
