/*
 * Copies whole columns out of the chunks around one key, asking data_of again only when a column's
 * chunk differs from the previous column's.
 */
#include "world/chunk_border.h"

#include <cstring>

#include "engine/core/int_math.h"
#include "planet/geom.h"

std::vector<uint8_t> ChunkBorder::build(const ChunkKey& key, const DataOf& data_of) {
    std::vector<uint8_t> border(SIZE, 0);
    ChunkKey last{-1, -1, -1};
    const uint8_t* last_data = nullptr;
    for (int bj = 0; bj < B; ++bj) {
        for (int bx = 0; bx < B; ++bx) {
            // The ring shifts indices by one: bx 0 is the neighbour's last column, bx 1 to 16 are
            // the chunk's own, and bx 17 is the next chunk's first.
            const ColumnRef c = Geom::wrap_column(key.face, key.ci * Geom::CHUNK + bx - 1, key.cj * Geom::CHUNK + bj - 1);
            const ChunkKey ck{c.face, int(engine::floor_div(c.i, Geom::CHUNK)), int(engine::floor_div(c.j, Geom::CHUNK))};
            if (ck != last) {
                last = ck;
                last_data = data_of(ck);
            }
            if (!last_data) continue;
            const int lx = int(engine::floor_mod(c.i, Geom::CHUNK));
            const int lj = int(engine::floor_mod(c.j, Geom::CHUNK));
            std::memcpy(&border[size_t(bx + bj * B) * Geom::LAYERS], last_data + Geom::cidx(lx, lj, 0), Geom::LAYERS);
        }
    }
    return border;
}
