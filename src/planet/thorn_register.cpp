/*
 * Stores each chunk's thorns as two parallel vectors, trimmed to equal length on entry so that the
 * linear search in thorn_at can index both with one counter.
 */
#include "planet/thorn_register.h"

#include <algorithm>

#include <glm/geometric.hpp>

void ThornRegister::set_thorns(const ChunkKey& key, std::vector<glm::dvec3> positions, std::vector<double> radii) {
    const size_t n = std::min(positions.size(), radii.size());
    if (n == 0) {
        _thorns.erase(key);
        return;
    }
    positions.resize(n);
    radii.resize(n);
    _thorns[key] = Entry{std::move(positions), std::move(radii)};
}

glm::dvec3 ThornRegister::thorn_at(const glm::dvec3& p) const {
    // Where thorns overlap, the map's unspecified order decides which one is returned.
    for (const auto& [key, e] : _thorns)
        for (size_t k = 0; k < e.positions.size(); ++k) {
            const glm::dvec3 d = p - e.positions[k];
            // Comparing squares avoids a root.
            if (glm::dot(d, d) < e.radii[k] * e.radii[k]) return e.positions[k];
        }
    return glm::dvec3(0.0);
}

size_t ThornRegister::thorn_count() const {
    size_t n = 0;
    for (const auto& [key, e] : _thorns) n += e.positions.size();
    return n;
}
