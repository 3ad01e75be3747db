/*
 * Answers station checks from four flags, which a JSON record can fill.
 */
#include "items/stations.h"

bool Stations::has(Station station) const {
    switch (station) {
        case Station::HAND: return true;
        case Station::TABLE: return table;
        case Station::FURNACE: return furnace;
        case Station::CUTTER: return cutter;
        case Station::STOVE: return stove;
    }
    // A value without a case above counts as absent.
    return false;
}

Stations Stations::from_json(const engine::Json& doc) {
    Stations out;
    if (!doc.is_object()) return out;
    // The type test comes before get, so a string or number reads as absent instead of throwing.
    auto flag = [&](const char* key) {
        auto it = doc.find(key);
        return it != doc.end() && it->is_boolean() && it->get<bool>();
    };
    out.table = flag("table");
    out.furnace = flag("furnace");
    out.cutter = flag("cutter");
    out.stove = flag("stove");
    return out;
}
