#pragma once
// The fish of the seas around the player, as a node of the World: once a
// frame it steers the fish schools with the World's water and player. A
// missing fish model leaves them undrawn but swimming.
#include <array>
#include <cstdint>

#include "creatures/fish_schools.h"
#include "engine/scene/node.h"

class BoxFigure;
class World;

class WaterFish final : public engine::Node {
public:
    WaterFish() : engine::Node("WaterFish") {}
    void setup(World* world) { _world = world; }
    World* world() const { return _world; }
    FishSchools& schools() { return _schools; }
    // One frame; the scene calls it as the node's frame update.
    void step(double delta);

protected:
    void _process(double delta) override { step(delta); }

private:
    // The fish's small box bodies, one per pool slot, shown while it swims.
    void _draw();

    World* _world = nullptr;
    FishSchools _schools;
    std::array<BoxFigure*, FishSchools::MAX_FISH> _looks{};
};
