/*
 * Keeps block edits in a three-level map, from planet name to chunk key to cell index, and lays
 * them over chunk data on request. Entries come in through record() and load_json(), which apply
 * the same three checks; replay() relies on them and does not test cell indices again. _active
 * caches the address of the current planet's node, so whatever empties or refills _planets has to
 * renew it. Saving flattens the map into lists of integers, and loading rebuilds it from them.
 */
#include "planet/edit_journal.h"

#include <algorithm>

#include "engine/core/log.h"
#include "planet/geom.h"
#include "planet/vox.h"

bool EditJournal::valid_key(const ChunkKey& key) {
    return Geom::valid_face(key.face) && key.ci >= 0 && key.ci < Geom::CHUNKS_PER_SIDE && key.cj >= 0 &&
           key.cj < Geom::CHUNKS_PER_SIDE;
}

bool EditJournal::valid_cell(int idx) { return idx >= 0 && idx < Geom::CHUNK_CELLS; }

bool EditJournal::valid_block(int blk) { return Vox::is_valid(blk); }

EditJournal::PlanetEdits& EditJournal::_planet(const std::string& name) {
    auto it = _planets.find(name);
    if (it == _planets.end()) it = _planets.emplace(name, PlanetEdits{}).first;
    return it->second;
}

void EditJournal::set_active(std::string_view planet) {
    _active_name = std::string(planet);
    // Created lazily: a planet only visited leaves no empty entry behind.
    auto it = _planets.find(_active_name);
    // Null means the planet has no entries yet: replay() then writes nothing, and the first
    // accepted record() creates the node and sets the pointer.
    _active = it == _planets.end() ? nullptr : &it->second;
}

bool EditJournal::record(const ChunkKey& key, int idx, int blk) {
    // Checked before any node is made, so a refused write leaves no empty planet or chunk behind.
    if (!valid_key(key) || !valid_cell(idx) || !valid_block(blk)) return false;
    if (!_active) _active = &_planet(_active_name);
    (*_active)[key][idx] = uint8_t(blk);
    return true;
}

int EditJournal::replay(const ChunkKey& key, uint8_t* data, int& max_y) const {
    const ChunkEdits* edits = active_chunk_edits(key);
    if (!edits || !data) return 0;
    for (const auto& [idx, blk] : *edits) {
        data[idx] = blk;
        // The layers of a column lie next to each other, so the remainder is the layer: with 128
        // layers, cell 300 is layer 44. Dug cells (air) never lower max_y, which stays an upper
        // bound.
        const int y = idx % Geom::LAYERS;
        if (blk != Vox::AIR && y > max_y) max_y = y;
    }
    return int(edits->size());
}

const EditJournal::ChunkEdits* EditJournal::chunk_edits(std::string_view planet, const ChunkKey& key) const {
    auto p = _planets.find(planet);
    if (p == _planets.end()) return nullptr;
    auto c = p->second.find(key);
    return c == p->second.end() ? nullptr : &c->second;
}

const EditJournal::ChunkEdits* EditJournal::active_chunk_edits(const ChunkKey& key) const {
    if (!_active) return nullptr;
    auto c = _active->find(key);
    return c == _active->end() ? nullptr : &c->second;
}

size_t EditJournal::entry_count(std::string_view planet) const {
    auto p = _planets.find(planet);
    if (p == _planets.end()) return 0;
    size_t n = 0;
    for (const auto& [key, edits] : p->second) n += edits.size();
    return n;
}

void EditJournal::clear() {
    _planets.clear();
    // The pointer would dangle otherwise. The active name is kept, so a later record() starts that
    // planet afresh.
    _active = nullptr;
}

engine::Json EditJournal::to_json() const {
    engine::Json doc = engine::Json::object();
    for (const auto& [name, chunks] : _planets) {
        std::vector<ChunkKey> keys;
        keys.reserve(chunks.size());
        for (const auto& [key, edits] : chunks) keys.push_back(key);
        // The chunk map is unordered; sorting makes equal journals save as equal lists. Cells are
        // already in order.
        std::sort(keys.begin(), keys.end());
        engine::Json flat = engine::Json::array();
        for (const ChunkKey& key : keys) {
            for (const auto& [idx, blk] : chunks.at(key)) {
                flat.push_back(key.face);
                flat.push_back(key.ci);
                flat.push_back(key.cj);
                flat.push_back(idx);
                flat.push_back(int(blk));
            }
        }
        doc[name] = std::move(flat);
    }
    return doc;
}

int EditJournal::load_json(const engine::Json& doc) {
    clear();
    int skipped = 0;
    if (doc.is_object()) {
        for (const auto& [name, flat] : doc.items()) {
            if (!flat.is_array()) {
                ++skipped;
                continue;
            }
            const size_t n = flat.size();
            // An incomplete tail counts as one skip, and the whole groups before it still load: 12
            // numbers give two entries and one skip.
            if (n % 5 != 0) skipped += 1;
            PlanetEdits* planet = nullptr;
            for (size_t e = 0; e + 5 <= n; e += 5) {
                int v[5];
                bool ok = true;
                for (int k = 0; k < 5; ++k) {
                    const engine::Json& x = flat[e + size_t(k)];
                    // Whole numbers only: 3.7 or "3" is a malformed entry.
                    if (!x.is_number_integer()) {
                        ok = false;
                        break;
                    }
                    const int64_t w = x.get<int64_t>();
                    // Tested at 64 bits, so the narrowing to int below loses nothing.
                    if (w < -(int64_t(1) << 30) || w > (int64_t(1) << 30)) {
                        ok = false;
                        break;
                    }
                    v[k] = int(w);
                }
                // After a failed parse v is partly unset, so the key takes -1 and the !ok test
                // ends the condition before v[3] or v[4] is read.
                const ChunkKey key{ok ? v[0] : -1, ok ? v[1] : -1, ok ? v[2] : -1};
                if (!ok || !valid_key(key) || !valid_cell(v[3]) || !valid_block(v[4])) {
                    ++skipped;
                    continue;
                }
                // Made at the first good entry, so a list of only bad ones adds no planet.
                if (!planet) planet = &_planet(name);
                (*planet)[key][v[3]] = uint8_t(v[4]);
            }
        }
    } else if (!doc.is_null()) {
        ++skipped;
    }
    if (skipped > 0) engine::log_warn(engine::strf("[world] edit journal: %d malformed entries skipped", skipped));
    // clear() dropped the pointer; this finds the active planet's node among the loaded ones, if
    // it has one.
    set_active(_active_name);
    return skipped;
}
