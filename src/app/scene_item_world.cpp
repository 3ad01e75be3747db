/*
 * Links the items to the sky, the sounds and the creatures, each through a pointer that may be
 * null.
 */
#include "app/scene_item_world.h"
#include "app/point_sounds.h"

#include <chrono>

#include "creatures/creatures_part.h"
#include "sky/sky.h"
#include "sky/sky_part.h"

std::optional<DayTime> SceneItemWorld::day_clock() const {
    // A sky part that has no sky yet counts as no clock too.
    if (!_sky || !_sky->sky()) return std::nullopt;
    return DayTime{_sky->sky()->time_of_day, _sky->sky()->day};
}

double SceneItemWorld::unix_seconds() const {
    using namespace std::chrono;
    // Keeps the fraction: 1500 ms after the epoch reads as 1.5.
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void SceneItemWorld::twig_snap(const glm::dvec3& at, int64_t seed) {
    if (_sounds) _sounds->twig_snap(at, seed);
}

void SceneItemWorld::grave_crumble(const glm::dvec3& at, int seed) {
    if (_sounds) _sounds->grave_crumble(at, seed);
}

void SceneItemWorld::mushroom_picked(const glm::dvec3& at) {
    if (_creatures) _creatures->mushroom_picked(at);
}
