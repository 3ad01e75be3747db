#pragma once
// The feedback of the hands: chips and chop sounds of a hit, the break sound,
// the place sound and dust, the saber clash, the pickup pop and the bucket's. HandFx plays
// them; tests count them.
#include <glm/vec3.hpp>

#include "planet/block_cell.h"

class HandEffects {
public:
    virtual ~HandEffects() = default;
    virtual void hit_effect(const BlockCell& cell, int block, bool breaking) = 0;
    virtual void place_fx_block(const BlockCell& cell, int block) = 0;
    virtual void saber_clash(const glm::dvec3& at) = 0;
    virtual void pickup_pop(const glm::dvec3& hero_pos) = 0;
    // A bucket filled: the pop, pitched low.
    virtual void bucket_pop(const glm::dvec3& hero_pos) = 0;
};
