#pragma once
// The spawn row of a chunk-bound creature: what it is, the chunk it belongs
// to, the ground point it was placed on and its index in the chunk. Kept on
// the creature and in the wait list while it is put away.
#include <glm/vec3.hpp>

#include "planet/chunk_key.h"

struct MobSpawnRow {
    int kind = 0;
    ChunkKey key;
    glm::dvec3 ground{0.0};
    int index = 0;
};
