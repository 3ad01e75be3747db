#include "sky/sky_clock.h"

#include <cmath>

void SkyClock::advance(double seconds) {
    time_of_day += seconds / DAY_LENGTH;
    if (time_of_day >= 1.0) {
        const double whole = std::floor(time_of_day);
        time_of_day -= whole;
        day += int64_t(whole);
    }
}
