#pragma once
// The square of chunks the pipeline keeps around the player's chunk: counted
// in the player face's chunk coordinates, carried over seams, nearest first.
#include <vector>

#include <glm/vec3.hpp>

#include "planet/chunk_key.h"

struct WantedChunk {
    ChunkKey key;
    bool inner = false;   // inside the meshed square; the outer ring is only generated
    double dist2 = 0.0;   // squared distance of its centre from the player chunk's centre, m^2
};

class WantedSet {
public:
    // (2 rd + 3)^2 offsets, fewer keys near a seam or corner (the first offset
    // that reaches a key decides whether it is inner); sorted nearest first.
    static std::vector<WantedChunk> build(const ChunkKey& centre, int render_distance);
    // Centre of a chunk's centre column on the 3000 m sphere.
    static glm::dvec3 chunk_centre(const ChunkKey& key);
};
