#pragma once
// What a flytrap asks of the game around it: the sound of a snap and a
// beaten plant's nectar dropped into the World. The game links one for all
// the desert's plants (app/creature_links.cpp); a plant a test or a picture
// stands up alone has none, and then it snaps silently and leaves nothing.
#include <glm/vec3.hpp>

class Flytrap;

class FlytrapHost {
public:
    virtual ~FlytrapHost() = default;
    // Once on each snap.
    virtual void snapped(const Flytrap& trap) = 0;
    // A beaten plant's nectar, `count` of it at the point.
    virtual void drop_nectar(const glm::dvec3& at, int count) = 0;
};
