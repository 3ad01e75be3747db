#pragma once
// The solar system: the six planets of the planet table and the one in play.
// Until ships fly it only loads planet 0 into the World at start-up and
// switches planets on request; it has no ship.
#include <set>
#include <vector>

#include "engine/scene/node.h"
#include "sky/planet_table.h"
#include "world/world.h"

class SolarSystem final : public engine::Node {
public:
    SolarSystem() : engine::Node("SolarSystem") {}

    int active = 0;
    int selected = -1;  // the planet chosen on the map, -1 for none
    engine::Node* ship = nullptr;
    // Planets found so far and those with an observatory (indices 0..5); a
    // saved world brings its own sets back.
    std::set<int> discovered{0};
    std::set<int> has_observatory;

    // Ignored for an index outside the table.
    void change_planet(int index, const std::vector<engine::Node*>& keep = {}) {
        World* w = _world();
        if (!w || index < 0 || index >= PlanetTable::COUNT) return;
        w->leave_planet(keep);
        active = index;
        w->load_planet(PlanetTable::profile_of(index));
    }

protected:
    void _ready() override {
        if (World* w = _world()) {
            active = 0;
            w->load_planet(PlanetTable::profile_of(0));
        }
    }

private:
    World* _world() const { return parent() ? dynamic_cast<World*>(parent()->find_child("World")) : nullptr; }
};
