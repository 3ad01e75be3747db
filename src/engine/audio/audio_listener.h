#pragma once
// The ear: follows the current camera. It carries its own up vector because on
// a planet "up" is the position's direction, not world y.
#include <glm/vec3.hpp>

namespace engine {

struct AudioListener {
    glm::dvec3 position{0.0};
    glm::dvec3 forward{0.0, 0.0, -1.0};
    glm::dvec3 up{0.0, 1.0, 0.0};

    // A world point in the listener's own frame: x to the right, y up, -z ahead.
    // Forward and up need not be unit length or exactly perpendicular.
    glm::dvec3 to_local(const glm::dvec3& world) const;
};

}  // namespace engine
