#pragma once
// Whatever the World follows as its `player`: the hero, the ship it flies, or
// the free camera of the scene before the hero exists.
#include <glm/vec3.hpp>

class FollowedBody {
public:
    virtual ~FollowedBody() = default;
    // Position in planet space, metres from the planet's centre.
    virtual glm::dvec3 followed_position() const = 0;
    // Where the body looks from (its camera); its position when it has none.
    virtual glm::dvec3 followed_eye() const { return followed_position(); }
};
