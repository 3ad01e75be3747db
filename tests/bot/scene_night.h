#pragma once
// Night in a hero scene, for the sandbox tests of what bots do after dark.
#include "player/hero_scene.h"
#include "sky/sky.h"
#include "sky/sky_part.h"
#include "world/world.h"

// Sets the scene's sky to the darkest hour of its day over the hero, where
// zombies rise and bots go to bed; false when the world has no sky.
inline bool set_scene_midnight(HeroScene& scene) {
    Sky* sky = scene.world->part<SkyPart>() ? scene.world->part<SkyPart>()->sky() : nullptr;
    if (!sky) return false;
    double best_t = 0.0, best_h = 2.0;
    for (int k = 0; k < 100; ++k) {
        sky->time_of_day = k / 100.0;
        sky->advance(0.0);
        const double h = sky->sun_height(scene.up());
        if (h < best_h) best_h = h, best_t = sky->time_of_day;
    }
    sky->time_of_day = best_t;
    sky->advance(0.0);
    return true;
}
