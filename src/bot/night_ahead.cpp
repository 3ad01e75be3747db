#include "bot/night_ahead.h"

#include "creatures/night_watch.h"
#include "sky/sky_clock.h"

double NightAhead::seconds_left(const SkyClock& clock, const glm::dvec3& up, double horizon) {
    // The copy keeps the clock's pace rules; its weather is held still.
    SkyClock c(clock);
    c.from_server = true;
    double t = 0.0;
    while (t < horizon && c.sun_height(up) < NightWatch::NIGHT_SUN) {
        c.advance(STEP);
        t += STEP;
    }
    return t;
}
