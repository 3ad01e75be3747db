#pragma once
// The World's living ground: the water flow and the grass regrowth of the
// planet in play. Both wake from the block write's disturbances, run in their
// rows of the frame update and write through the block write, so what they
// change is journaled, remeshed and saved like any edit. Each peer runs them
// for itself; leaving a planet empties both.
#include "planet/grass_spread.h"
#include "planet/water_flow.h"
#include "world/world_component.h"

class WorldWater final : public WorldComponent {
public:
    explicit WorldWater(World& world) : _world(world) {}

    std::string_view component_name() const override { return "water_and_grass"; }
    void start(World& world) override;
    void clear_planet(World& world) override;
    void leave_planet(World& world) override;

    void water_disturb(int face, int i, int j, int y);
    void grass_spread_disturb(int face, int i, int j, int y);
    void update_water(double delta);
    void update_grass_spread(double delta);

    const WaterFlow& flow() const { return _flow; }
    const GrassSpread& grass() const { return _grass; }

private:
    World& _world;
    WaterFlow _flow;
    GrassSpread _grass;
};
