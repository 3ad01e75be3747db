#include "creatures/water_fish.h"

#include "planet/vox.h"
#include "world/world.h"

void WaterFish::step(double delta) {
    if (!_world) return;
    FishSchools::View v;
    v.planet = _world->profile.name;
    v.has_water = _world->profile.has_water;
    v.water = _world->profile.water;
    v.space_mode = _world->space_mode;
    v.player = _world->player_position();
    World& w = *_world;
    _schools.update(delta, v, [&w](const glm::dvec3& p) { return w.get_block_at(p) == Vox::WATER; });
}
