#pragma once
// BlockAccess: reading and writing the blocks of the loaded chunks, with the
// bookkeeping every write needs: the edit journal, the edit serial, the
// chunk's max_y and the remeshing of the chunk and of the chunks across its
// borders. Main thread only; worker tasks mesh their own copies of cells.
#include <array>
#include <cstdint>

#include <glm/vec3.hpp>

#include "planet/block_cell.h"
#include "planet/block_write_sink.h"
#include "planet/chunk_index.h"
#include "planet/chunk_key.h"
#include "planet/edit_journal.h"

// The chunks a write to a wrapped column dirties: its own, and one across i
// and one across j when the column lies on a chunk edge; never a diagonal.
struct DirtyKeys {
    std::array<ChunkKey, 3> keys{};
    int count = 0;
};

class BlockAccess {
public:
    BlockAccess(ChunkIndex& index, EditJournal& journal, BlockWriteSink& sink)
        : _index(index), _journal(journal), _sink(sink) {}

    static DirtyKeys dirty_keys(int face, int i, int j);

    int get_block_ijy(int face, int i, int j, int y) const {
        if (unsigned(y) >= unsigned(Geom::LAYERS)) return 0;
        if (Geom::valid_face(face) && unsigned(i) < unsigned(Geom::COLS) && unsigned(j) < unsigned(Geom::COLS)) {
            const ChunkCells* c = _index.find_column(face, i, j);
            return c ? c->data[Geom::cidx(i & 15, j & 15, y)] : 0;
        }
        return _get_wrapped(face, i, j, y);
    }
    int get_block_at(const glm::dvec3& pos) const;

    // True when the cell was written. Refused for layers outside 1..127 (the
    // bedrock layer is never written), unknown block ids, and cells whose
    // chunk is not loaded with data.
    bool set_block_ijy(int face, int i, int j, int y, int blk);
    bool set_block_at(const glm::dvec3& pos, int blk);

    // A server's edit on the active planet: written when its chunk is loaded
    // (true), else only journaled so that generation shows it (false). A face
    // outside 0..5, a column outside 0..4351, a layer outside 1..127 or an
    // unknown block id is refused and leaves no trace.
    enum class NetEdit { WRITTEN, JOURNALED, REFUSED };
    NetEdit apply_net_edit(int face, int i, int j, int y, int blk);

    // Radius of the top of the first non-air block at or below pos (water
    // counts); -1 when its chunk is not loaded; the top of layer 0 when the
    // column is empty down to layer 1.
    double ground_radius_below(const glm::dvec3& pos) const;
    // Id of that block; -1 when not loaded; bedrock when none.
    int top_block_below(const glm::dvec3& pos) const;

    // Incremented by every successful write.
    int64_t edit_serial() const { return _edit_serial; }
    // The water flow writes with this set: no plant or water reactions.
    bool in_water_update = false;

    ChunkIndex& index() { return _index; }
    const ChunkIndex& index() const { return _index; }
    EditJournal& journal() { return _journal; }

private:
    int _get_wrapped(int face, int i, int j, int y) const;
    // Scans the column below pos; the layer of the first non-air block, 0
    // when none, -1 when not loaded.
    int _ground_layer(const glm::dvec3& pos, int& id) const;

    ChunkIndex& _index;
    EditJournal& _journal;
    BlockWriteSink& _sink;
    int64_t _edit_serial = 0;
};
