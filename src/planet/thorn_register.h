#pragma once
// The thorns of every dressed desert chunk: positions and radii by chunk.
// The player asks whether it touches one; the chunk that dressed them sets
// them, and clears them when it drops its plants.
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "planet/chunk_key.h"

class ThornRegister {
public:
    static constexpr double THORN_DAMAGE = 2.0;
    static constexpr double THORN_EVERY = 0.8;  // seconds between hurts while touching

    // Empty lists remove the chunk's entry; otherwise they replace it. Lists
    // of unequal length keep only the pairs they share.
    void set_thorns(const ChunkKey& key, std::vector<glm::dvec3> positions, std::vector<double> radii);
    // A thorn whose radius strictly contains p, the first found; the zero
    // vector when none.
    glm::dvec3 thorn_at(const glm::dvec3& p) const;
    size_t chunk_count() const { return _thorns.size(); }
    size_t thorn_count() const;
    void clear() { _thorns.clear(); }

private:
    struct Entry {
        std::vector<glm::dvec3> positions;
        std::vector<double> radii;
    };
    std::unordered_map<ChunkKey, Entry> _thorns;
};
