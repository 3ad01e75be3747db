#pragma once
// The solar system: the six planets of the planet table and the one in play.
// Until ships fly it only loads planet 0 into the World at start-up and
// switches planets on request; it has no ship.
#include <functional>
#include <set>
#include <utility>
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
    // Offline, the objects of the planet left are kept in the World's
    // planet_store as a record and those of a planet visited before are made
    // again; the game scene hands in the save's record functions.
    std::function<engine::Json(World*)> collect_planet;
    std::function<void(World*, const engine::Json&)> restore_planet;

    // Ignored for an index outside the table.
    void change_planet(int index, const std::vector<engine::Node*>& keep = {}) {
        World* w = _world();
        if (!w || index < 0 || index >= PlanetTable::COUNT) return;
        const bool offline = !w->platform().online_client && !w->platform().dedicated_server;
        const bool records = offline && index != active && collect_planet && restore_planet;
        if (records) w->planet_store[active] = collect_planet(w);
        w->leave_planet(keep);
        active = index;
        w->load_planet(PlanetTable::profile_of(index));
        if (!records) return;
        auto it = w->planet_store.find(index);
        if (it == w->planet_store.end()) return;
        const engine::Json record = std::move(it->second);
        w->planet_store.erase(it);
        restore_planet(w, record);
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
