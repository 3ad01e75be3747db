#pragma once
// The client's sky: the game clock (SkyClock, the same clock the server
// runs) with the look on top: one sky shader as the environment's
// background, and every frame the sun and moon lights, the ambient light
// and the fog's light colour from the sun's height over the viewer's own
// horizon. Each night has its own look, chosen by the day and the planet.
#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/scene/node.h"
#include "sky/night_look.h"
#include "sky/sky_clock.h"
#include "sky/sky_lighting.h"

struct PlanetProfile;

namespace engine {
struct Environment;
class DirectionalLight3D;
class ShaderMaterial;
}  // namespace engine

class Sky final : public engine::Node, public SkyClock {
public:
    explicit Sky(int64_t weather_seed = 0) : engine::Node("Sky"), SkyClock(weather_seed) {}

    glm::dvec3 day_top{0.16, 0.30, 0.66};
    glm::dvec3 day_horizon{0.72, 0.84, 0.96};
    NightLook night_look;

    // Makes the sky material and installs it as the environment's background.
    void build(engine::Environment& env);
    bool built() const { return _mat != nullptr; }
    const std::shared_ptr<engine::ShaderMaterial>& material() const { return _mat; }

    // The planet's day colours and weather; nothing before the look is built.
    void apply_profile(const PlanetProfile& p);
    // Per frame: the sun light, the environment (may be absent) and the sky
    // shader from the viewer's up.
    void update(engine::DirectionalLight3D* light, engine::Environment* env, const glm::dvec3& up, bool space);
    void update_moon(engine::DirectionalLight3D* moon, const glm::dvec3& up, bool space);
    void set_night(int64_t night, int64_t planet);

    const SkyLightValues& last_light() const { return _light; }
    // The night look last chosen: the day index and planet seed.
    int64_t night() const { return _night; }
    int64_t night_planet() const { return _night_planet; }

private:
    void _write_night();

    std::shared_ptr<engine::ShaderMaterial> _mat;
    SkyLightValues _light;
    int64_t _night = -1;
    int64_t _night_planet = -999999;
};
