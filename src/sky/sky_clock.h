#pragma once
// The day and night clock and the weather value. For now only what a headless
// server needs: a clock that it advances itself and reads back.
// TODO(sky): the day/night split of the day length and the weather phases.
#include <cstdint>

class SkyClock {
public:
    static constexpr double DAY_LENGTH = 900.0;  // seconds of one whole day
    static constexpr double RAIN_ABOVE = 0.45;

    double time_of_day = 0.3;  // 0..1
    int64_t day = 0;
    double wx = 0.0;  // weather value -1..1

    // Moves the time of day; a wrap starts the next day.
    void advance(double seconds);
    bool is_raining() const { return wx > RAIN_ABOVE; }
};
