#pragma once
// A body that climbs while it stands in ladder zones: it counts the zones it
// is in, so overlapping ladders hand over without a gap.
#include <glm/vec3.hpp>

class LadderClimber {
public:
    virtual ~LadderClimber() = default;
    virtual void set_ladder(bool entered) = 0;
    // The centre of the body a ladder's zone tests.
    virtual glm::dvec3 climber_position() const = 0;
};
