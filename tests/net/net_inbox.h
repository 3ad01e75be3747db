#pragma once
// What the tests' fake peers hear from the server, and the game scene a
// client's program enters, shared by the loopback tests of the shared world.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/world_parts.h"
#include "engine/net/net_value.h"
#include "net_rig.h"
#include "sky/planet_table.h"
#include "world/world.h"

// Every answer a client gets, by name, in order.
struct Inbox {
    std::vector<std::pair<std::string, engine::NetArgs>> got;
    int count(std::string_view name) const {
        int n = 0;
        for (const auto& [m, a] : got) n += m == name;
        return n;
    }
    const engine::NetArgs* last(std::string_view name) const {
        for (auto it = got.rbegin(); it != got.rend(); ++it)
            if (it->first == name) return &it->second;
        return nullptr;
    }
    std::vector<const engine::NetArgs*> all(std::string_view name) const {
        std::vector<const engine::NetArgs*> out;
        for (const auto& [m, a] : got)
            if (m == name) out.push_back(&a);
        return out;
    }
    // The text of the last refusal, empty without one.
    std::string denial() const {
        const engine::NetArgs* a = last("claim_denied");
        return a ? (*a)[0].as_text() : "";
    }
    void clear() { got.clear(); }
};

// Gives a client's program the game scene with a World of planet 0.
inline World* enter_game(NetPeer& p) {
    auto scene = std::make_unique<engine::Node>("Game");
    auto w = std::make_unique<World>();
    WorldPartsSetup parts;
    parts.net = p.net;
    install_world_parts(*w, parts);
    World* world = w.get();
    scene->add_child(std::move(w));
    p.tree.set_current_scene(std::move(scene));
    world->load_planet(PlanetTable::profile_of(0));
    return world;
}
