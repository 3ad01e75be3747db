#pragma once
// EditJournal: every block written on a planet, kept per planet name, per
// (wrapped) chunk key, per cell index. Generated terrain is never stored; a
// chunk that is generated again gets its edits written back over it, so dug
// cells stay dug across unloads, planet visits and saves.
//
// Every entry is checked when it is recorded and when it is loaded: a cell
// index outside one chunk's data or an unknown block id is refused, so a
// malformed save can never write outside a chunk.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/files/json_file.h"
#include "planet/chunk_key.h"

class EditJournal {
public:
    // Cell index -> block id, ordered so a replay writes in a fixed order.
    using ChunkEdits = std::map<int, uint8_t>;
    using PlanetEdits = std::unordered_map<ChunkKey, ChunkEdits>;

    static bool valid_key(const ChunkKey& key);
    static bool valid_cell(int idx);
    static bool valid_block(int blk);

    // The planet whose entries record() and replay() use (its name).
    void set_active(std::string_view planet);
    const std::string& active() const { return _active_name; }

    // Records blk at cell idx of chunk key on the active planet. The last
    // write of a cell wins; an entry is never removed. False (nothing kept)
    // for an invalid key, cell or block.
    bool record(const ChunkKey& key, int idx, int blk);

    // Writes the active planet's entries for key over 32768 bytes of chunk
    // data and raises max_y to the highest non-air entry above it. Returns the
    // number of entries written. data must hold a whole chunk.
    int replay(const ChunkKey& key, uint8_t* data, int& max_y) const;

    // The entries of one chunk of a planet, or null.
    const ChunkEdits* chunk_edits(std::string_view planet, const ChunkKey& key) const;
    const ChunkEdits* active_chunk_edits(const ChunkKey& key) const;
    size_t entry_count(std::string_view planet) const;
    size_t planet_count() const { return _planets.size(); }
    void clear();

    // Save form: {planet name: [face, ci, cj, cell, block, ...]}, five
    // integers an entry, chunks and cells in a fixed order.
    engine::Json to_json() const;
    // Replaces the whole journal. Entries that fail the checks, and lists
    // whose length is not a multiple of five, are skipped with one warning;
    // anything that is not an object gives an empty journal. Returns the
    // number of entries skipped.
    int load_json(const engine::Json& doc);

private:
    PlanetEdits& _planet(const std::string& name);

    std::map<std::string, PlanetEdits, std::less<>> _planets;
    std::string _active_name;
    // Node of _planets for the active name (std::map nodes never move).
    PlanetEdits* _active = nullptr;
};
