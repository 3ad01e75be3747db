#pragma once
// The recipe table: what is made, how many, where, for how much fuel and
// from which inputs. Rows are addressed by their index, which the crafting
// panel, the player and bots pass around.
#include <array>
#include <span>
#include <string_view>

#include "world/item_ids.h"

enum class Station : uint8_t { HAND, TABLE, FURNACE, CUTTER, STOVE };

struct ItemCount {
    ItemId item = 0;
    int count = 0;
};

struct Recipe {
    static constexpr int MAX_INPUTS = 7;

    ItemId out;
    int count;
    Station station;
    int fuel;  // fuel points burned; furnace rows only
    std::array<ItemCount, MAX_INPUTS> in;  // unused slots have count 0
    ItemId gate;  // the row's own gate, replacing the tech tree of its output; 0 for none

    // The inputs in their listed order (a group id stands for any member).
    constexpr std::span<const ItemCount> inputs() const {
        size_t n = 0;
        while (n < in.size() && in[n].count > 0) ++n;
        return {in.data(), n};
    }
    constexpr std::span<const ItemId> need() const {
        return gate != 0 ? std::span<const ItemId>(&gate, 1) : std::span<const ItemId>();
    }
};

// A fuel item and its points, in the order fuel is burned.
struct FuelRow {
    ItemId item;
    int points;
};

class RecipeTable {
public:
    static constexpr int RECIPE_COUNT = 92;
    // Job time of a station output that has no row of its own in SMELT_TIME.
    static constexpr double DEFAULT_JOB_SECONDS = 60.0;

    static std::span<const Recipe> recipes();
    // The row, or nullptr for an index outside 0..91.
    static const Recipe* recipe(int index);
    static std::span<const FuelRow> fuels();
    // Job seconds of a station row, looked up by its output.
    static double job_seconds(ItemId out);

    // The station's code ("", "table", "furnace", "cutter", "stove") and its
    // Russian word.
    static std::string_view station_code(Station station);
    static std::string_view station_word(Station station);
};
