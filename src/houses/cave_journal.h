#pragma once
// The cave age journal: per planet, the game day on which each cell below the
// surface was dug, and on which the web in a cell was torn. It is what makes
// a tunnel "old": the dressing reads it, the player's touch writes the tears.
// Plain data and pure rules; the file and the node live elsewhere.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/files/json_file.h"
#include "planet/block_cell.h"

class CaveJournal {
public:
    static constexpr size_t MAX_DUG = 30000;
    static constexpr size_t PRUNE = 100;
    // Days past this are no game day a clock reaches (about 28 000 years of
    // play): a file that holds one was damaged, and the entry is skipped.
    static constexpr double MAX_DAY = 1.0e9;

    using Cells = std::unordered_map<GridCell, double>;
    using Planets = std::map<std::string, Cells, std::less<>>;

    // Records a dig of a canonical cell; past MAX_DUG cells on the planet the
    // PRUNE oldest go at once, so the sort runs once per PRUNE new digs.
    void note_dug(std::string_view planet, const GridCell& cell, double day);
    void note_torn(std::string_view planet, const GridCell& cell, double day);

    std::optional<double> dug_day(std::string_view planet, const GridCell& cell) const;
    std::optional<double> torn_day(std::string_view planet, const GridCell& cell) const;
    size_t dug_count(std::string_view planet) const;
    const Planets& dug() const { return _dug; }
    const Planets& torn() const { return _torn; }

    // This world's member of the file: {"dug": {planet: {"f,i,j,y": day}},
    // "torn": {...}}.
    engine::Json to_json() const;
    // Replaces the planets named in a world member. Members, planets and
    // cells that are not what they should be (not objects, keys that are not
    // four integers of a cell on the planet, days that are not finite or
    // beyond MAX_DAY) are skipped and the rest is read; a planet holding more
    // than MAX_DUG dug cells keeps the newest. Returns the entries skipped.
    int load_json(const engine::Json& world_member);

    static std::string cell_key(const GridCell& c);
    static std::optional<GridCell> parse_cell_key(std::string_view text);
    static bool valid_cell(const GridCell& c);

private:
    static void prune_to(Cells& cells, size_t keep);

    Planets _dug;
    Planets _torn;
};
