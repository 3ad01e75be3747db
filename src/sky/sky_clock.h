#pragma once
// The game's one clock: time of day, the day counter, the sun's direction and
// the weather value with its phase machine (clear, clouds building, storm,
// clearing). The dedicated server runs a bare clock and broadcasts it; every
// client's Sky is the same clock with the look on top, and follows the
// server's values once they arrive.
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/rng.h"

struct PlanetProfile;

class SkyClock {
public:
    static constexpr double DAY_LENGTH = 900.0;
    static constexpr double NIGHT_SHARE = 0.25;
    static constexpr double AXIAL_TILT = 0.28;
    static constexpr double SUN_DISTANCE = 140000.0;
    static constexpr double BUILD_TIME = 600.0;
    static constexpr double CLEARING_TIME = 90.0;
    static constexpr double RAIN_MIN = 90.0;
    static constexpr double RAIN_MAX = 240.0;
    static constexpr double RAIN_ABOVE = 0.45;
    static constexpr double MIN_DAY_LENGTH = 10.0;

    enum class Phase { CLEAR = 0, BUILDING = 1, STORM = 2, CLEARING = 3 };

    explicit SkyClock(int64_t weather_seed = 0) : _rng(weather_seed) {}
    virtual ~SkyClock() = default;

    double day_length = DAY_LENGTH;
    double time_of_day = 0.3;  // [0, 1): [0, 0.5) is the long half of the turn
    int64_t day = 0;
    glm::dvec3 sun_dir{0.0, 0.0, 1.0};
    double wx = 0.0;     // weather value, -1..1
    double storm = 0.0;  // how stormy the sky looks, 0..1
    double flash = 0.0;  // written by the storm effects, read by the look
    bool from_server = false;
    // True on a planet without weather; the tutorial also holds it true.
    bool no_weather() const { return _no_weather; }
    void set_no_weather(bool on) { _no_weather = on; }

    // Moves the clock on; advance(0) only refreshes sun_dir.
    void advance(double delta);
    double sun_height(const glm::dvec3& up) const;
    // The direction toward the sun; kept for callers that light from it.
    glm::dvec3 sun_direction() const { return sun_dir; }
    bool is_raining() const { return wx > RAIN_ABOVE; }
    double cloud_amount() const;
    double cloud_white() const;

    static bool planet_has_weather(const PlanetProfile& p);
    // The weather side of taking a planet: its base cover and whether it has
    // weather at all.
    void apply_weather(const PlanetProfile& p);

    // One world_clock message. Values that are not finite are dropped whole;
    // t is wrapped into [0, 1) and st clamped to [-1, 1]. Returns whether it
    // was applied.
    bool set_from_server(double t, double st, int64_t n = -1);

    Phase phase() const { return _phase; }
    double phase_timer() const { return _phase_timer; }
    double phase_total() const { return _phase_total; }
    // Puts the machine into a phase at once (the step's own rule; tests and
    // tools use it to reach a storm without waiting).
    void enter_phase(Phase ph);
    void set_wx(double v);

private:
    void _advance_weather(double delta);
    double _effective_length() const;

    bool _no_weather = false;
    double _base_clouds = 0.5;
    engine::Rng _rng;
    Phase _phase = Phase::CLEAR;
    double _phase_timer = -1.0;  // < 0: the machine has not started
    double _phase_total = 1.0;
};
