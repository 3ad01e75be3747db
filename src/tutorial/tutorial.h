#pragma once
// The tutorial node. Until the tutorial exists it is never switched on, so the
// World never makes it; the interface the World calls is here.
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/scene/node.h"

class World;

class Tutorial final : public engine::Node {
public:
    Tutorial() : engine::Node("Tutorial") {}

    World* world = nullptr;
    int zone = 0;

    // The process-wide tutorial flag.
    static bool is_on() { return false; }
    // The training ground's one-time gift for a graduate, used up when taken;
    // nobody has graduated until the training ground exists.
    static bool take_gift() { return false; }
    // Where the hero starts in the current zone.
    glm::dvec3 zone_start() const { return glm::dvec3(0.0); }
    // The player changed a block offline; the zones count it once they exist.
    void on_player_block(int /*face*/, int /*i*/, int /*j*/, int /*y*/, int /*blk*/) { ++player_blocks; }
    int player_blocks = 0;

    // The pause menu's hooks: the progress line, the tutorial's own overlay
    // (hidden under the menu), its two commands by name, and leaving.
    engine::Node* _layer = nullptr;
    std::string pause_note() const { return {}; }
    // Runs "repeat_hint" or "restart_all"; an unknown name does nothing.
    void run_command(std::string_view what) {
        if (what == "repeat_hint") ++hints_repeated;
        else if (what == "restart_all") zone = 0;
    }
    int hints_repeated = 0;
    // Switches the tutorial off, unpauses the tree and opens the main menu;
    // until the main menu exists it only switches the tutorial off.
    void leave() { left = true; }
    bool left = false;
};
