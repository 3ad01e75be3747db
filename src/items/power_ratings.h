#pragma once
// Watts and capacities that the electric grid of placed props adds up. Game
// hours are a 24th of the sky clock's day length.

struct PowerRatings {
    static constexpr double PANEL_WATTS = 40.0;              // a solar panel in full sun
    static constexpr double WIND_WATTS = PANEL_WATTS / 3.0;  // a wind turbine in calm weather
    static constexpr double BATTERY_CAPACITY = 400.0;        // watt-hours (game hours) per battery
    static constexpr double STOVE_WATTS = 60.0;              // a cooking stove or a sawing cutter
    static constexpr double LAMP_WATTS = 15.0;               // an electric lamp
    static constexpr double SOCKET_WATTS = 150.0;            // a charging socket
    static constexpr double RECYCLER_WATTS = 120.0;          // a working recycler
    static constexpr double CELL_CHARGE_TIME = 3.0;          // seconds to charge one empty cell
};
