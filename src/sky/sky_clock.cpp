/*
 * Runs the day and the weather as a pure state step with no rendering. One tick turns the time of
 * day, counts the day when the turn wraps, derives the sun's direction from the new time and then,
 * unless a server drives the clock, steps the weather phases. Everything the weather shows comes
 * from the single value wx: storm is derived from it when it is set, cloud cover and whiteness
 * when they are asked for. Server messages write the same fields, so readers need not know which
 * source is in charge.
 */
#include "sky/sky_clock.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "planet/planet_profile.h"

namespace {

// The last line matters for tiny negative input: -1e-20 plus 1.0 rounds to exactly 1.0, which
// would break the half-open range [0, 1).
double wrap01(double v) {
    double r = std::fmod(v, 1.0);
    if (r < 0.0) r += 1.0;
    return r >= 1.0 ? 0.0 : r;
}

}  // namespace

// A length that is not finite falls back to 900 seconds and a short one is raised to 10, so the
// divisions by it stay finite and positive.
double SkyClock::_effective_length() const {
    return std::isfinite(day_length) ? std::max(day_length, MIN_DAY_LENGTH) : DAY_LENGTH;
}

// Half a turn takes len * share seconds. At 900 seconds the half from 0 to 0.5 lasts 675 and the
// other 225, so the sun moves three times as fast at night.
void SkyClock::advance(double delta) {
    if (!std::isfinite(delta)) delta = 0.0;
    const double len = _effective_length();
    // The rate is chosen by where the tick starts, so a tick across 0.5
    // keeps the starting half's pace.
    const double share = time_of_day >= 0.5 ? NIGHT_SHARE : 1.0 - NIGHT_SHARE;
    const double old = time_of_day;
    time_of_day = wrap01(time_of_day + delta * 0.5 / (len * share));
    // A forward wrap shows as a large drop, such as 0.9999 to 0.0001. A tick adds at most one day,
    // however long it is.
    if (time_of_day < old - 0.5) day += 1;
    const double a = 2.0 * std::numbers::pi * time_of_day;
    // The tilt term makes the raw vector longer than one, about 1.04 at a quarter turn, so it is
    // normalized before sun_height uses it as a unit vector.
    sun_dir = glm::normalize(glm::dvec3(std::cos(a), AXIAL_TILT * std::sin(a), std::sin(a)));
    if (!from_server) _advance_weather(delta);
}

double SkyClock::sun_height(const glm::dvec3& up) const { return glm::dot(up, sun_dir); }

// Negative values mean clearing, and the sky then keeps a weaker gloom: wx -1 gives storm 0.4, the
// same as wx 0.4 while clouds build.
void SkyClock::set_wx(double v) {
    wx = std::clamp(v, -1.0, 1.0);
    storm = wx >= 0.0 ? wx : 0.4 * -wx;
}

void SkyClock::enter_phase(Phase ph) {
    _phase = ph;
    switch (ph) {
    case Phase::CLEAR:
        set_wx(0.0);
        // With a 900 second day this is 2100 to 3900 seconds. The floor of 60 keeps short days
        // from giving a zero or negative length.
        _phase_total = std::max(_effective_length() * _rng.randf_range(3.0, 5.0) - BUILD_TIME, 60.0);
        break;
    case Phase::BUILDING:
        _phase_total = BUILD_TIME;
        break;
    case Phase::STORM:
        set_wx(std::max(wx, 0.4));
        // The extra 2.5 seconds cover the climb of wx from 0.4 to the rain threshold 0.45 at 0.02
        // a second, so the rain itself lasts RAIN_MIN to RAIN_MAX.
        _phase_total = _rng.randf_range(RAIN_MIN, RAIN_MAX) + 2.5;
        break;
    case Phase::CLEARING:
        _phase_total = CLEARING_TIME;
        break;
    }
    _phase_timer = _phase_total;
}

// Each phase sets wx from the share of its time left, and next names the phase that follows.
// Halfway through BUILDING frac is 0.5 and wx 0.2. An expired phase is replaced in the same call
// and gets a fresh positive timer, so a negative timer at entry means only that the machine has
// not started. Time left over from a long tick is dropped, and a tick changes phase at most once.
void SkyClock::_advance_weather(double delta) {
    if (_no_weather) {
        set_wx(0.0);
        return;
    }
    if (_phase_timer < 0.0) {
        // The first clear spell is shorter than the later ones.
        _phase = Phase::CLEAR;
        _phase_total = std::max(_effective_length() * _rng.randf_range(0.6, 2.0) - BUILD_TIME, 60.0);
        _phase_timer = _phase_total;
    }
    _phase_timer -= delta;
    const double frac = std::clamp(_phase_timer / _phase_total, 0.0, 1.0);
    Phase next = _phase;
    switch (_phase) {
    case Phase::CLEAR:
        set_wx(0.0);
        next = Phase::BUILDING;
        break;
    case Phase::BUILDING:
        set_wx(0.4 * (1.0 - frac));
        next = Phase::STORM;
        break;
    case Phase::STORM:
        set_wx(std::min(std::max(wx, 0.4) + 0.02 * delta, 1.0));
        next = Phase::CLEARING;
        break;
    case Phase::CLEARING:
        set_wx(-frac);
        next = Phase::CLEAR;
        break;
    }
    if (_phase_timer <= 0.0) enter_phase(next);
}

// Cover reaches 0.5 when the storm begins at wx 0.4 and is full at 0.65. Clearing starts from full
// cover at wx -1 and thins to none at 0.
double SkyClock::cloud_amount() const {
    if (_no_weather) return _base_clouds;
    if (wx < 0.0) return -wx;
    if (wx <= 0.4) return 0.5 * wx / 0.4;
    return 0.5 + 0.5 * std::clamp((wx - 0.4) / 0.25, 0.0, 1.0);
}

// Clouds stay white while they build, turn fully dark by wx 0.6 and brighten again as they clear.
// The step from 0.75 back to 1 falls where the cover is zero.
double SkyClock::cloud_white() const {
    if (_no_weather) return 1.0;
    if (wx < 0.0) return 0.75 * (1.0 + wx);
    return 1.0 - std::clamp((wx - 0.4) / 0.2, 0.0, 1.0);
}

bool SkyClock::planet_has_weather(const PlanetProfile& p) { return p.clouds > 0.01 && p.rain; }

void SkyClock::apply_weather(const PlanetProfile& p) {
    _base_clouds = p.clouds;
    _no_weather = !planet_has_weather(p);
    if (_no_weather) set_wx(0.0);
}

bool SkyClock::set_from_server(double t, double st, int64_t n) {
    if (!std::isfinite(t) || !std::isfinite(st)) return false;
    from_server = true;
    if (n >= 0) day = n;
    t = wrap01(t);
    // The signed short way round the circle: from 0.99 to 0.01 gives 0.02, not -0.98. Smaller gaps
    // close by 35 percent a message, which hides jitter; above 0.02 the clock jumps to the
    // server's time.
    const double d = wrap01(t - time_of_day + 0.5) - 0.5;
    time_of_day = wrap01(time_of_day + 0.35 * d);
    if (std::abs(d) > 0.02) time_of_day = t;
    set_wx(_no_weather ? 0.0 : st);
    return true;
}
