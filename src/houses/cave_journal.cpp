/*
 * Holds two day tables per planet, digs and torn webs, and carries them to and from JSON. Writes
 * go through one helper that makes a planet's table on first use, while reads go through another
 * that never creates one. Only the dig table is bounded: both recording a dig and loading a file
 * trim it by dropping the oldest days. In JSON a cell is a text key of four integers, and the
 * parser takes back just those keys that name a cell inside the planet's grid.
 */
#include "houses/cave_journal.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "planet/geom.h"

namespace {

CaveJournal::Cells* cells_of(CaveJournal::Planets& planets, std::string_view planet) {
    auto it = planets.find(planet);
    // The map finds by string_view without building a string; one is made only for a new planet.
    // Map entries stay put, so the returned pointer survives later planets being added.
    if (it == planets.end()) it = planets.emplace(std::string(planet), CaveJournal::Cells{}).first;
    return &it->second;
}

std::optional<double> day_in(const CaveJournal::Planets& planets, std::string_view planet, const GridCell& cell) {
    auto it = planets.find(planet);
    if (it == planets.end()) return std::nullopt;
    auto c = it->second.find(cell);
    if (c == it->second.end()) return std::nullopt;
    return c->second;
}

engine::Json planets_json(const CaveJournal::Planets& planets) {
    engine::Json out = engine::Json::object();
    for (const auto& [name, cells] : planets) {
        engine::Json row = engine::Json::object();
        for (const auto& [cell, day] : cells) row[CaveJournal::cell_key(cell)] = day;
        out[name] = std::move(row);
    }
    return out;
}

}  // namespace

void CaveJournal::note_dug(std::string_view planet, const GridCell& cell, double day) {
    Cells& cells = *cells_of(_dug, planet);
    cells[cell] = day;
    // Digging a known cell again only renews its day. With a new one the count can reach 30001,
    // and the prune then keeps 29901.
    if (cells.size() > MAX_DUG) prune_to(cells, cells.size() - PRUNE);
}

void CaveJournal::note_torn(std::string_view planet, const GridCell& cell, double day) {
    (*cells_of(_torn, planet))[cell] = day;
}

std::optional<double> CaveJournal::dug_day(std::string_view planet, const GridCell& cell) const {
    return day_in(_dug, planet, cell);
}

std::optional<double> CaveJournal::torn_day(std::string_view planet, const GridCell& cell) const {
    return day_in(_torn, planet, cell);
}

size_t CaveJournal::dug_count(std::string_view planet) const {
    auto it = _dug.find(planet);
    return it == _dug.end() ? 0 : it->second.size();
}

void CaveJournal::prune_to(Cells& cells, size_t keep) {
    if (cells.size() <= keep) return;
    std::vector<std::pair<double, GridCell>> by_day;
    by_day.reserve(cells.size());
    for (const auto& [cell, day] : cells) by_day.emplace_back(day, cell);
    // Oldest first; equal days in cell order, so the same journal always
    // loses the same cells.
    const size_t drop = cells.size() - keep;
    // Only the split matters, not a full order: afterwards the first `drop` entries are the oldest
    // ones. The early return above keeps `drop` at 1 or more, so the middle iterator never falls
    // before the start.
    std::nth_element(by_day.begin(), by_day.begin() + std::ptrdiff_t(drop) - 1, by_day.end());
    for (size_t k = 0; k < drop; ++k) cells.erase(by_day[k].second);
}

engine::Json CaveJournal::to_json() const {
    return engine::Json{{"dug", planets_json(_dug)}, {"torn", planets_json(_torn)}};
}

int CaveJournal::load_json(const engine::Json& world_member) {
    int skipped = 0;
    if (!world_member.is_object()) return 0;
    auto read = [&](const char* member, Planets& into, bool capped) {
        auto m = world_member.find(member);
        if (m == world_member.end()) return;
        if (!m->is_object()) {
            ++skipped;
            return;
        }
        for (const auto& [planet, cells_json] : m->items()) {
            if (!cells_json.is_object()) {
                ++skipped;
                continue;
            }
            // Filled aside and moved in whole, so a planet named in the file loses its earlier
            // cells even when none of the new ones were good. Planets the file does not name keep
            // theirs.
            Cells fresh;
            for (const auto& [key, value] : cells_json.items()) {
                const std::optional<GridCell> cell = parse_cell_key(key);
                const bool day_ok = value.is_number() && std::isfinite(value.get<double>()) &&
                                    std::abs(value.get<double>()) <= MAX_DAY;
                if (!cell || !day_ok) {
                    ++skipped;
                    continue;
                }
                fresh[*cell] = value.get<double>();
            }
            if (capped && fresh.size() > MAX_DUG) {
                // Cells trimmed for age count as skipped too: 30250 good ones add 250.
                skipped += int(fresh.size() - MAX_DUG);
                prune_to(fresh, MAX_DUG);
            }
            into[planet] = std::move(fresh);
        }
    };
    read("dug", _dug, true);
    read("torn", _torn, false);
    return skipped;
}

std::string CaveJournal::cell_key(const GridCell& c) {
    return std::to_string(c.face) + "," + std::to_string(c.i) + "," + std::to_string(c.j) + "," + std::to_string(c.y);
}

std::optional<GridCell> CaveJournal::parse_cell_key(std::string_view text) {
    int parts[4];
    size_t at = 0;
    for (int k = 0; k < 4; ++k) {
        // The fourth part takes all the remaining text, so "1,2,3,4,5" fails because the number
        // stops at a comma before the end. An empty part or a number too big for an int fails as
        // well.
        const size_t end = k < 3 ? text.find(',', at) : text.size();
        if (end == std::string_view::npos) return std::nullopt;
        const char* first = text.data() + at;
        const char* last = text.data() + end;
        auto [ptr, ec] = std::from_chars(first, last, parts[k]);
        if (ec != std::errc() || ptr != last || first == last) return std::nullopt;
        at = end + 1;
    }
    const GridCell c{parts[0], parts[1], parts[2], parts[3]};
    if (!valid_cell(c)) return std::nullopt;
    return c;
}

bool CaveJournal::valid_cell(const GridCell& c) {
    return Geom::valid_face(c.face) && c.i >= 0 && c.i < Geom::COLS && c.j >= 0 && c.j < Geom::COLS && c.y >= 0 &&
           c.y < Geom::LAYERS;
}
