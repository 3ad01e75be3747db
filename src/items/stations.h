#pragma once
// Which crafting stations stand within the hero's reach. A station the
// record does not name counts as absent.
#include "engine/files/json_file.h"
#include "items/recipe_table.h"

struct Stations {
    bool table = false;
    bool furnace = false;
    bool cutter = false;
    bool stove = false;

    // True for the hands, else the station's flag.
    bool has(Station station) const;
    // Reads {"table": true, ...}; missing keys and values that are not
    // booleans count as false.
    static Stations from_json(const engine::Json& doc);
};
