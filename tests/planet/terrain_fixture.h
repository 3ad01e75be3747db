#pragma once
// Shared helpers of the terrain tests: a loaded terrain per planet, chunk
// checksums and cell access.
#include <cstdint>
#include <memory>
#include <vector>

#include "planet/geom.h"
#include "planet/terrain.h"
#include "sky/planet_table.h"

inline std::unique_ptr<Terrain> make_terrain(const PlanetProfile& p, int workers = 2) {
    auto t = std::make_unique<Terrain>(workers);
    t->load_planet(p, p.seed);
    return t;
}

inline std::unique_ptr<Terrain> make_terrain(int planet, int workers = 2) {
    return make_terrain(PlanetTable::profile_of(planet), workers);
}

// FNV-1a over the chunk's bytes.
inline uint64_t checksum(const std::vector<uint8_t>& data) {
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : data) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

inline int cell(const GenResult& g, int lx, int lj, int y) { return g.data[size_t(Geom::cidx(lx, lj, y))]; }

inline GenResult gen(const Terrain& t, const ChunkKey& k, int slot = 1) {
    return *t.gen_chunk_data(t.noise(slot), k.face, k.ci, k.cj);
}
