/*
 * Gives cave life the sky's day plus its time of day as one number.
 */
#include "app/scene_cave_world.h"

#include "sky/sky.h"
#include "sky/sky_part.h"
#include "world/world.h"

double SceneCaveWorld::game_day() const {
    const SkyPart* s = _world.part<SkyPart>();
    return s && s->sky() ? double(s->sky()->day) + s->sky()->time_of_day : 0.0;
}
