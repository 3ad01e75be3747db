#pragma once
// Crafting: whether a recipe can be made now from an inventory with the
// stations at hand, and making it. Pure functions over the inventory they are
// given; the tech tree's state comes in as a CraftState.
#include <string>
#include <string_view>

#include "items/craft_state.h"
#include "items/contents.h"
#include "items/stations.h"

class CraftRules {
public:
    // Items a station's output cell may hold.
    static constexpr int STATION_OUT_MAX = 10;

    static bool station_ok(int index, const Stations& stations);
    static std::string_view station_name(int index);
    // A row made as a station job (furnace, stove or cutter).
    static bool is_smelt(int index);
    static double smelt_time(int index);

    static int fuel_available(const Inventory& inv);
    // Burns fuel in fuel-table order, one unit at a time, until `need` points
    // are paid (the last unit may overpay). False, taking nothing, when the
    // inventory cannot pay.
    static bool burn_fuel(Inventory& inv, int need);

    // The fuel test counts only fuel that is left once the inputs are taken,
    // so a row whose input is also fuel never starts unpaid.
    static bool can_craft(const Inventory& inv, int index, const Stations& stations, const CraftState& state);
    // Starts a station job: pays the inputs and fuel without adding the output.
    static bool take_inputs(Inventory& inv, int index, const Stations& stations, const CraftState& state);
    // Makes an immediate row: pays, adds the output (regardless of room) and
    // marks it crafted.
    static bool craft(Inventory& inv, int index, const Stations& stations, CraftState& state);

    // "Булыжник x2", with "дрова x%d" appended for rows that burn fuel.
    static std::string inputs_text(int index);
};
