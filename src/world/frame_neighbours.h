#pragma once
// The World's per-frame update calls many other subsystems. Each of their
// steps is one row of the fixed frame order (frame_step.h) and reaches its
// owner through run(); the World's own steps (night look, rain and snow,
// clouds, sound prewarm, starter site, far objects) ask their neighbours
// through the calls below. PlaceholderNeighbours forwards to the subsystems
// that exist so far; tests record the calls instead.
#include <cstdint>
#include <optional>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "world/frame_step.h"

struct FrameContext {
    double delta = 0.0;
    glm::dvec3 up{0.0, 1.0, 0.0};  // the player's up, or +y without a player
    bool space = false;             // the view is in space
};

// Where and how much rain and snow fall this frame.
struct PrecipitationState {
    bool falling = false;
    bool rain_on = false;
    bool snow_on = false;
    double rain_ratio = 0.0;
    double snow_ratio = 0.0;
    glm::dvec3 emitter_pos{0.0};
    glm::dmat3 emitter_basis{1.0};  // columns east, up, north
};

// What the clouds step hands the cloud layer.
struct CloudState {
    bool visible = false;
    double cover = 0.0;
    double whiteness = 1.0;
    bool in_view = false;  // the player is below 4000 m
};

class FrameNeighbours {
public:
    virtual ~FrameNeighbours() = default;

    // A step owned by another subsystem, in its row.
    virtual void run(FrameStep step, const FrameContext& ctx) = 0;

    // Sky clock: day counter, night look, weather values.
    virtual int64_t sky_day() const = 0;
    virtual void sky_set_night(int64_t day, int64_t planet) = 0;
    virtual bool sky_raining() const = 0;
    virtual bool sky_weather_off() const = 0;
    virtual double sky_cloud_amount() const = 0;
    virtual double sky_cloud_white() const = 0;

    // Rain and snow: the particle systems, the rain mask, the snow share at a
    // point, the storm's heaviness and the music's rain loop.
    virtual bool has_precipitation() const = 0;
    virtual void update_rain_mask(const glm::dvec3& up, double delta) = 0;
    virtual double snow_share_at(const glm::dvec3& pos) = 0;
    virtual double storm_heavy() const = 0;
    virtual void set_precipitation(const PrecipitationState& state) = 0;
    virtual void music_rain(bool on, double heavy) = 0;

    // The cloud layer.
    virtual bool has_cloud_layer() const = 0;
    virtual void update_clouds(double delta, const glm::dvec3& viewer, const CloudState& state) = 0;

    // The sound library's prewarm table: rows, and one row built off the
    // main thread.
    virtual int prewarm_rows() const = 0;
    virtual void prewarm_row(int row) = 0;

    // The starter crash site (marks the World's _wreck_placed once placed),
    // and the starter ruins at the city's centre.
    virtual void place_crash_site() = 0;
    virtual void place_starter_ruins(const glm::dvec3& centre, int64_t seed) = 0;
};
