#include "bot/night_ahead.h"

#include "creatures/night_watch.h"
#include "sky/sky_clock.h"

bool NightAhead::dark_after(const SkyClock& clock, const glm::dvec3& up, double seconds) {
    // The copy keeps the clock's pace rules; its weather is held still.
    SkyClock c(clock);
    c.from_server = true;
    for (double t = 0.0; t < seconds; t += STEP) c.advance(STEP);
    return c.sun_height(up) < NightWatch::NIGHT_SUN;
}
