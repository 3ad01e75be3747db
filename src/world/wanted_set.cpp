/*
 * Walks a square of chunk offsets around the centre chunk, wraps each onto its planet face, keeps
 * the first hit of every key and sorts by squared distance between centres.
 */
#include "world/wanted_set.h"

#include <algorithm>
#include <unordered_map>

#include <glm/geometric.hpp>

#include "planet/geom.h"

glm::dvec3 WantedSet::chunk_centre(const ChunkKey& key) {
    return Geom::direction(key.face, key.ci * Geom::CHUNK + 8.0, key.cj * Geom::CHUNK + 8.0) * Geom::RADIUS;
}

std::vector<WantedChunk> WantedSet::build(const ChunkKey& centre, int rd) {
    std::vector<WantedChunk> out;
    if (!Geom::valid_face(centre.face) || rd < 0) return out;
    const glm::dvec3 c = Geom::direction(centre.face, centre.ci * Geom::CHUNK + 8.0, centre.cj * Geom::CHUNK + 8.0) *
                         Geom::RADIUS;
    // One ring wider than rd on both sides: rd = 8 gives 19 per side, so up to 361 keys.
    const int side = 2 * rd + 3;
    out.reserve(size_t(side) * side);
    std::unordered_map<ChunkKey, size_t> seen;
    seen.reserve(size_t(side) * side);
    for (int dj = -rd - 1; dj <= rd + 1; ++dj) {
        for (int di = -rd - 1; di <= rd + 1; ++di) {
            const ChunkKey k = Geom::wrap_chunk(centre.face, centre.ci + di, centre.cj + dj);
            if (!seen.emplace(k, out.size()).second) continue;
            const glm::dvec3 d = chunk_centre(k) - c;
            // For rd = 8, offset (8, -3) is inner and (9, 0) is ring. The distance is the straight
            // chord, not the way along the ground.
            out.push_back(WantedChunk{k, std::abs(di) <= rd && std::abs(dj) <= rd, glm::dot(d, d)});
        }
    }
    // Stable, so equal distances keep the scan order and every run queues alike.
    std::stable_sort(out.begin(), out.end(),
                     [](const WantedChunk& a, const WantedChunk& b) { return a.dist2 < b.dist2; });
    return out;
}
