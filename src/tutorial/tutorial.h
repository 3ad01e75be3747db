#pragma once
// The tutorial node. Until the tutorial exists it is never switched on, so the
// World never makes it; the interface the World calls is here.
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/scene/node.h"
#include "ui/hud_tutorial.h"

class World;

class Tutorial final : public engine::Node, public HudTutorial {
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

    // The pause menu's hooks (HudTutorial).
    engine::Node* _layer = nullptr;  // the tutorial's own overlay
    std::string pause_note() const override { return {}; }
    void run_command(std::string_view what) override {
        if (what == "repeat_hint") ++hints_repeated;
        else if (what == "restart_all") zone = 0;
    }
    int hints_repeated = 0;
    // Until the main menu exists it only switches the tutorial off.
    void leave() override { left = true; }
    bool left = false;
    engine::Node* overlay() const override { return _layer; }
};
