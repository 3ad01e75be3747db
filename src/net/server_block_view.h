#pragma once
// ServerBlockView: the dedicated server's own reading of each planet's
// blocks. The natural ground comes from the world seed through the same
// generator every client runs, with the stamps a stock online client lays
// into its generated chunks (the spawn town on the town's planet, the
// derelict site of an alien planet); the server's edit journal lies on top.
//
// Generated chunks are kept in a bounded cache, least recently used out
// first, so the judges around the players read a cell in a few ns; the
// journal is read on every lookup, so a write to it is seen at once and the
// cache never needs telling.
//
// One thread: the server's tick (generation here uses the slot-0 noise set).
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "net/block_view.h"
#include "net/edit_table.h"

class Terrain;
class SpawnTown;
class DerelictSite;

class ServerBlockView final : public BlockView {
public:
    static constexpr int PLANETS = 6;
    // 32 KiB a chunk: 384 chunks are 12 MiB, a 5×5-chunk square about each
    // of fifteen players.
    static constexpr size_t CHUNKS_KEPT = 384;

    // `edits` is the server's journal, planet -> cells; it must outlive the view.
    ServerBlockView(int64_t world_seed, const std::map<int, PlanetEdits>& edits, size_t chunks_kept = CHUNKS_KEPT);
    ~ServerBlockView() override;
    ServerBlockView(const ServerBlockView&) = delete;
    ServerBlockView& operator=(const ServerBlockView&) = delete;

    uint8_t block(int planet, const GridCell& c) override;
    // The block the world made there, the journal left aside: what a first
    // dig of the cell takes out of the ground.
    uint8_t natural(int planet, const GridCell& c);

    int64_t world_seed() const { return _seed; }
    size_t cached_chunks() const { return _slots.size(); }

private:
    struct Planet;
    struct Slot {
        uint64_t key = ~uint64_t(0);
        uint64_t used = 0;
        std::vector<uint8_t> data;  // Geom::CHUNK_CELLS ids, index Geom::cidx
    };

    Planet& _planet(int planet);
    const uint8_t* _chunk(int planet, int face, int ci, int cj);

    int64_t _seed;
    const std::map<int, PlanetEdits>& _edits;
    size_t _kept;
    std::array<std::unique_ptr<Planet>, PLANETS> _planets;
    std::vector<Slot> _slots;
    std::unordered_map<uint64_t, uint32_t> _index;  // chunk key -> slot
    uint64_t _clock = 0;
    // The chunk of the previous lookup: a judge reads runs of cells in one chunk.
    uint64_t _last_key = ~uint64_t(0);
    const uint8_t* _last = nullptr;
};
