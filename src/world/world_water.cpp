/*
 * Feeds block disturbances to the water and grass simulations through callbacks, then advances
 * both in frame steps over the same block access.
 */
#include "world/world_water.h"

#include "world/world.h"
#include "world/world_blocks.h"

void WorldWater::start(World& world) {
    WorldBlocks& blocks = world.blocks();
    // The callbacks and frame steps capture this, so the component must outlive their use.
    blocks.on_water_disturb = [this](int f, int i, int j, int y) { water_disturb(f, i, j, y); };
    blocks.on_grass_disturb = [this](int f, int i, int j, int y) { grass_spread_disturb(f, i, j, y); };
    world.add_frame_step(FrameStep::WATER_FLOW, [this](double delta) { update_water(delta); });
    world.add_frame_step(FrameStep::GRASS_SPREAD, [this](double delta) { update_grass_spread(delta); });
}

void WorldWater::clear_planet(World&) {
    // Disturbances carry face, i, j and y but no planet, so leftovers could act on another
    // planet's blocks.
    _flow.clear();
    _grass.clear();
}

void WorldWater::leave_planet(World&) {
    _flow.clear();
    _grass.clear();
}

void WorldWater::water_disturb(int face, int i, int j, int y) { _flow.disturb(_world.blocks().access(), face, i, j, y); }

void WorldWater::grass_spread_disturb(int face, int i, int j, int y) {
    _grass.disturb(_world.blocks().access(), face, i, j, y);
}

void WorldWater::update_water(double delta) {
    // The sea layer is read on each update, so a changed profile takes effect without another
    // start.
    _flow.update(delta, _world.blocks().access(), _world.profile.sea_layer());
}

void WorldWater::update_grass_spread(double delta) { _grass.update(delta, _world.blocks().access()); }
