/*
 * Builds three perpendicular unit axes from forward and up with cross products, then projects the
 * offset from the listener onto them.
 */
#include "engine/audio/audio_listener.h"

#include <glm/geometric.hpp>

namespace engine {

glm::dvec3 AudioListener::to_local(const glm::dvec3& world) const {
    glm::dvec3 f = glm::length(forward) > 1e-9 ? glm::normalize(forward) : glm::dvec3(0.0, 0.0, -1.0);
    glm::dvec3 right = glm::cross(f, up);
    // Forward along up leaves no right axis. World x stands in, then world y if forward lies along
    // x.
    if (glm::length(right) < 1e-9) right = glm::cross(f, glm::dvec3(1.0, 0.0, 0.0));
    if (glm::length(right) < 1e-9) right = glm::cross(f, glm::dvec3(0.0, 1.0, 0.0));
    right = glm::normalize(right);
    const glm::dvec3 u = glm::cross(right, f);  // up made perpendicular to forward
    const glm::dvec3 d = world - position;
    return {glm::dot(d, right), glm::dot(d, u), -glm::dot(d, f)};
}

}  // namespace engine
