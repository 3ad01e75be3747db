#pragma once
// Sky, weather and the solar system's share of the World: the sky clock, the
// rain and snow systems, the cloud layer and the storm effects, made at
// start-up; the rows of the frame update that advance the clock, light the
// sun, choose the night look, run the storm, let rain and snow fall and move
// the clouds; and the planet in play for the block API.
#include <cstdint>
#include <functional>

#include <glm/vec3.hpp>

#include <memory>

#include "sky/precipitation.h"
#include "sky/precipitation_fx.h"
#include "sky/rain_listener.h"
#include "sky/sky_host.h"
#include "world/world_component.h"

class CloudLayer;
class Sky;
class SkyClock;
class WeatherFx;
class WorldSkyBlocks;

namespace engine {
class Node3D;
}

// What the clouds step hands the cloud layer.
struct CloudState {
    bool visible = false;
    double cover = 0.0;
    double whiteness = 1.0;
    bool in_view = false;  // the player is below 4000 m
};

class SkyPart final : public WorldComponent {
public:
    // The host hears when the part has started (the game's link makes it).
    explicit SkyPart(std::unique_ptr<SkyHost> host);
    ~SkyPart() override;

    std::string_view component_name() const override { return "sky"; }
    void start(World& world) override;
    void prepare_planet(World& world) override;
    void live_setting(World& world, std::string_view key) override;

    Sky* sky() const { return _sky; }
    // The World's sky clock (time_of_day, day, wx, sun_dir, sun_height) for
    // other subsystems; none without the sky part.
    static const SkyClock* clock_of(const World& world);
    CloudLayer* clouds() const { return _clouds; }
    WeatherFx* weather_fx() const { return _weather_fx; }

    // Sees every frame's precipitation state (tests hand in a recorder).
    std::function<void(const PrecipitationState&)> show_precipitation;
    const PrecipitationFx& precipitation() const { return _precip; }
    // The viewer's up: the player's, or the y axis without one.
    static glm::dvec3 viewer_up(const World& world);
    // The music's rain loop hears whether rain is on and how heavy (the
    // app links it to the music node); none without the music.
    void set_rain_listener(std::unique_ptr<RainListener> listener) { _rain_listener = std::move(listener); }

    CloudState cloud_state(const World& world) const;

private:
    void _update_sun(World& world);
    void _update_moon(World& world);
    void _update_night_look(World& world);
    void _update_rain(World& world, double delta);
    void _update_clouds(World& world, double delta);
    void _hook_storm(World& world);

    Sky* _sky = nullptr;
    CloudLayer* _clouds = nullptr;
    WeatherFx* _weather_fx = nullptr;
    PrecipitationFx _precip;
    std::unique_ptr<SkyHost> _host;
    std::unique_ptr<RainListener> _rain_listener;
    std::unique_ptr<WorldSkyBlocks> _blocks;
    int64_t _night_planet = -1;
    int64_t _night_idx = -999999;
};
