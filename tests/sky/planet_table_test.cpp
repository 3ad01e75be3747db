/*
 * Checks how rows of the planet table become full profiles, and pins some of the table's own
 * numbers. profile_of is called with an index or with a row, and fills in what the row leaves out.
 * The weather and orbit tests read PLANETS directly, so changing a row's clouds, rain or orbit can
 * fail them.
 */
#include "sky/planet_table.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

TEST(PlanetTable, rows_fill_missing_keys_with_defaults) {
    const PlanetProfile terra = PlanetTable::profile_of(0);
    EXPECT_EQ(terra.name, "Терра");
    EXPECT_TRUE(terra.biomes);
    EXPECT_TRUE(terra.city);
    EXPECT_TRUE(terra.rain);
    EXPECT_FALSE(terra.cave_lakes);
    EXPECT_EQ(terra.ore_rich, 1);
    EXPECT_EQ(terra.toxic, 0.0);
    EXPECT_EQ(terra.fauna, "");
    EXPECT_EQ(terra.derelict, "");

    const PlanetProfile arida = PlanetTable::profile_of(1);
    EXPECT_FALSE(arida.biomes);
    EXPECT_FALSE(arida.city);
    EXPECT_TRUE(arida.cave_lakes);
    EXPECT_FALSE(arida.rain);
    EXPECT_EQ(arida.gravity, 0.85);
    EXPECT_EQ(arida.derelict, "camp");

    // A row without "rain" or "toxic" never inherits the planet loaded before.
    const PlanetProfile petra = PlanetTable::profile_of(2);
    EXPECT_TRUE(petra.rain);
    EXPECT_EQ(petra.toxic, 0.2);
    EXPECT_EQ(PlanetTable::profile_of(3).toxic, 0.0);
    EXPECT_EQ(PlanetTable::profile_of(5).ore_rich, 3);
    EXPECT_EQ(PlanetTable::profile_of(4).surface, Vox::RESIN);

    // A bare row: every optional key takes its default.
    const PlanetRow bare{"X", 5, 1.0, 0, false, Vox::STONE, Vox::STONE, Vox::STONE, 0, 0.3,
                         {}, {}, {}, {}};
    // Passing a row directly tests the defaults without needing such a planet in the table. The
    // row's empty braces leave its optional keys unset, so a value such as rain being true has to
    // come from profile_of.
    const PlanetProfile p = PlanetTable::profile_of(bare);
    EXPECT_FALSE(p.biomes);
    EXPECT_FALSE(p.city);
    EXPECT_FALSE(p.cave_lakes);
    EXPECT_TRUE(p.rain);
    EXPECT_EQ(p.gravity, 1.0);
    EXPECT_EQ(p.ore_rich, 1);
    EXPECT_EQ(p.fauna, "");

    // An index outside the table falls back to row 0. It is not clamped to the nearest end, or 9
    // would give the last planet.
    EXPECT_EQ(PlanetTable::profile_of(9).name, "Терра");
    EXPECT_EQ(PlanetTable::profile_of(-1).name, "Терра");
}

TEST(PlanetTable, weather_only_on_three_planets) {
    int weather = 0;
    // An unset rain key counts as true, but rain alone is not weather: the row also needs clouds
    // above 0.01. The comparison yields a bool, which adds 0 or 1.
    for (const PlanetRow& r : PlanetTable::PLANETS) weather += r.clouds > 0.01 && r.rain.value_or(true);
    EXPECT_EQ(weather, 3);
}

TEST(PlanetTable, orbit_distances_from_terra) {
    // Orbits are stored in metres, so the length is divided by 1000. The 0.05 tolerance accepts
    // 49.45 to 49.55 for the first pair.
    const auto km = [](int a, int b) {
        return glm::length(PlanetTable::PLANETS[size_t(a)].orbit - PlanetTable::PLANETS[size_t(b)].orbit) / 1000.0;
    };
    EXPECT_NEAR(km(0, 1), 49.5, 0.05);
    EXPECT_NEAR(km(0, 2), 64.7, 0.05);
    EXPECT_NEAR(km(0, 4), 67.6, 0.05);
    EXPECT_NEAR(km(0, 3), 94.8, 0.05);
    EXPECT_NEAR(km(0, 5), 105.4, 0.05);
    // This pair leaves out planet 0. Their distances from it, 64.7 and 67.6, only bound the gap
    // between 2.9 and 132.3, so this also pins their directions.
    EXPECT_NEAR(km(2, 4), 13.2, 0.05);
}
