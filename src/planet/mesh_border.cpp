/*
 * Builds the bordered block array for meshing one chunk. Each of the 18 x 18 columns is wrapped to
 * its real face, traced to its owning chunk and copied whole; chunk lookups are remembered for the
 * length of the call.
 */
#include "planet/mesh_border.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/core/int_math.h"
#include "planet/geom.h"
#include "planet/mesher.h"
#include "planet/vox.h"

std::vector<uint8_t> MeshBorder::gather(const ChunkKey& key, const ChunkData& data) {
    std::vector<uint8_t> out(Mesher::BORDER_CELLS, uint8_t(Vox::AIR));
    // The chunk itself, its eight neighbours and, at a cube corner, the few
    // chunks the corner columns land on: a handful, so a flat list will do.
    std::vector<std::pair<ChunkKey, std::span<const uint8_t>>> seen;
    const auto chunk = [&](const ChunkKey& k) {
        for (const auto& [sk, span] : seen)
            if (sk == k) return span;
        // Empty answers are stored as well, so a chunk without data is not asked for again.
        std::span<const uint8_t> span = data(k);
        if (span.size() != size_t(Geom::CHUNK_CELLS)) span = {};
        seen.emplace_back(k, span);
        return span;
    };
    for (int bj = 0; bj < Mesher::B; ++bj) {
        for (int bx = 0; bx < Mesher::B; ++bx) {
            // Border index 0 is the ring column before the chunk and 17 the one after: for ci = 3
            // they are columns 47 and 64.
            const int gi = key.ci * Geom::CHUNK + bx - 1;
            const int gj = key.cj * Geom::CHUNK + bj - 1;
            const ColumnRef col = Geom::wrap_column(key.face, gi, gj);
            const ChunkKey owner{col.face, int(engine::floor_div(col.i, Geom::CHUNK)),
                                 int(engine::floor_div(col.j, Geom::CHUNK))};
            const std::span<const uint8_t> cells = chunk(owner);
            if (cells.empty()) continue;
            const int lx = int(engine::floor_mod(col.i, Geom::CHUNK));
            const int lj = int(engine::floor_mod(col.j, Geom::CHUNK));
            // One copy moves a full column, which relies on both arrays keeping a column's 128
            // layers consecutive from layer 0.
            std::memcpy(out.data() + Mesher::border_index(bx, bj, 0), cells.data() + Geom::cidx(lx, lj, 0),
                        size_t(Geom::LAYERS));
        }
    }
    return out;
}
