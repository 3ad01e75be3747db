/*
 * Turns a constant table row into a profile that stands on its own: the name, fauna and derelict
 * views are copied into strings, and an optional key the row leaves out gets its default here.
 */
#include "sky/planet_table.h"

#include <string>

PlanetProfile PlanetTable::profile_of(const PlanetRow& row) {
    PlanetProfile p;
    p.name = std::string(row.name);
    p.seed = row.seed;
    p.amp = row.amp;
    p.water = row.water;
    p.has_water = row.has_water;
    p.surface = row.surface;
    p.sub = row.sub;
    p.shore = row.shore;
    p.trees = row.trees;
    p.clouds = row.clouds;
    p.sky_top = row.sky_top;
    p.sky_horizon = row.sky_horizon;
    p.tint = row.tint;
    p.orbit = row.orbit;
    p.biomes = row.biomes.value_or(false);
    p.city = row.city.value_or(false);
    p.cave_lakes = row.cave_lakes.value_or(false);
    // The row of planet 5 states 3; a row without the key gets 1.
    p.ore_rich = row.ore_rich.value_or(1);
    p.rain = row.rain.value_or(true);
    p.gravity = row.gravity.value_or(1.0);
    p.toxic = row.toxic.value_or(0.0);
    p.fauna = std::string(row.fauna.value_or(""));
    p.derelict = std::string(row.derelict.value_or(""));
    return p;
}

PlanetProfile PlanetTable::profile_of(int index) {
    if (index < 0 || index >= COUNT) index = 0;
    return profile_of(PLANETS[size_t(index)]);
}
