#include "app/storm_links.h"
#include "app/scene_storm_effects.h"

#include <memory>

#include "sky/weather_fx.h"

void link_storm(World& world, WeatherFx& fx, Sfx* sfx, Net* net, engine::AudioDevice* audio) {
    fx.set_effects(std::make_unique<SceneStormEffects>(world, sfx, net, audio));
}
