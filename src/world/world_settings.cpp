/*
 * Reads settings through a lookup callback and replaces bad values with usable ones. A value of
 * the wrong kind gives the fallback and a number out of range gives the nearest bound, both with a
 * warning. An unset key or an empty callback gives the fallback silently.
 */
#include "world/world_settings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace {

std::optional<double> as_number(const engine::KeyValue& v) {
    if (const int64_t* i = std::get_if<int64_t>(&v)) return double(*i);
    // NaN must be stopped here: it compares false against both bounds and would pass the range
    // check.
    if (const double* d = std::get_if<double>(&v)) return std::isfinite(*d) ? std::optional<double>(*d) : std::nullopt;
    return std::nullopt;
}

}  // namespace

// The fallback is returned as given, without a range check. A stored brightness of 2.0 comes back
// as 1.6.
double WorldSettings::real(const Source& src, std::string_view key, double fallback, double lo, double hi) {
    const std::optional<engine::KeyValue> raw = src ? src(key) : std::nullopt;
    if (!raw) return fallback;
    const std::optional<double> v = as_number(*raw);
    if (!v) {
        engine::log_warn(engine::strf("[world] setting %.*s is not a number; using %g", int(key.size()), key.data(),
                                      fallback));
        return fallback;
    }
    if (*v < lo || *v > hi) {
        const double c = std::clamp(*v, lo, hi);
        engine::log_warn(engine::strf("[world] setting %.*s=%g is outside %g..%g; using %g", int(key.size()),
                                      key.data(), *v, lo, hi, c));
        return c;
    }
    return *v;
}

int WorldSettings::render_distance(const Source& src, int fallback) {
    const double v = real(src, "render_distance", fallback, RENDER_DISTANCE_MIN, RENDER_DISTANCE_MAX);
    // Rounds to nearest, so 7.6 gives 8. The bounds are whole numbers, so rounding cannot carry a
    // checked value past them.
    return int(std::lround(v));
}

double WorldSettings::view_scale(double render_scale, engine::RenderQuality quality) {
    // A player who picks exactly the default cannot be told from one who never chose, and gets the
    // tier's scale too.
    if (std::fabs(render_scale - RENDER_SCALE_DEFAULT) > 1e-6) return render_scale;
    return engine::quality_row(quality).render_scale;
}

double WorldSettings::render_scale(const Source& src) { return real(src, "render_scale", RENDER_SCALE_DEFAULT, 0.25, 1.0); }

double WorldSettings::brightness(const Source& src) { return real(src, "brightness", 1.0, 0.6, 1.6); }

bool WorldSettings::flag(const Source& src, std::string_view key, bool fallback) {
    const std::optional<engine::KeyValue> raw = src ? src(key) : std::nullopt;
    if (!raw) return fallback;
    if (const bool* b = std::get_if<bool>(&*raw)) return *b;
    // Whole numbers count as switches: 0 is off and anything else is on. A fraction or text falls
    // through to the warning.
    if (const int64_t* i = std::get_if<int64_t>(&*raw)) return *i != 0;
    engine::log_warn(engine::strf("[world] setting %.*s is not true or false; using %s", int(key.size()), key.data(),
                                  fallback ? "true" : "false"));
    return fallback;
}
