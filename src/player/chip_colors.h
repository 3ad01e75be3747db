#pragma once
// The colour of the chips that fly from a struck block; the same colour
// tints the dust of a placed block and of a hard landing.
#include <glm/vec3.hpp>

class ChipColors {
public:
    // A log of any orientation takes its upright log's colour.
    static glm::dvec3 of(int block);
};
