#pragma once
// A headless World with props and their machinery, a recording stand-in for
// the machines' server requests, and a player that stands somewhere, holds
// a bag and records its notices.
#include <string>
#include <vector>

#include "items/contents.h"
#include "machines/fake_machine_world.h"
#include "machines/machine_context.h"
#include "machines/machine_kinds.h"
#include "machines/machine_net.h"
#include "props/fake_prop_user.h"
#include "props/prop_fixture.h"

struct FakeMachineNet final : MachineNet {
    std::vector<std::string> sent;
    void ask_chest_put(int, int64_t id, int item, int n) override {
        sent.push_back("put " + std::to_string(id) + " " + std::to_string(item) + "x" + std::to_string(n));
    }
    void ask_pot_cook(int, int64_t id) override { sent.push_back("cook " + std::to_string(id)); }
    void ask_pot_power(int, int64_t id, bool on) override {
        sent.push_back("power " + std::to_string(id) + (on ? " on" : " off"));
    }
};

struct MachineScene : PropScene {
    MachineContext ctx;
    FakeMachineNet mnet;
    FakePropUser hero;
    FakeMachineWorld links;
    double clock = 0.0;  // seconds of the props' clock

    MachineScene() {
        ctx.net = &mnet;
        links.player = &hero;
        ctx.scene = &links;
        services.make_machine = [this](PlacedProp& p) { return MachineKinds::make(p, ctx); };
        services.now_ms = [this] { return clock * 1000.0; };
    }
    // The props leave (and park) while the services and the net still exist.
    ~MachineScene() { tree.set_current_scene(std::make_unique<engine::Node>("Empty")); }
    PlacedProp* make_at(int item, const BlockCell& c = cell_at(), const glm::dvec3& mount = glm::dvec3(0.0)) {
        PlacedProp* p = make(item, c, mount);
        hero.at = p->position;
        return p;
    }
    void run(double seconds, double dt = 0.1) {
        for (double t = 0.0; t < seconds - 1e-9; t += dt) {
            clock += dt;
            frame(dt);
        }
    }
    // Keeps a consumer powered as a controller's pass would.
    void power(PlacedProp* p, bool on = true) {
        p->powered = on;
        p->grid_seen_ms = clock * 1000.0;
    }
    std::vector<std::string> sent_with(std::string_view part) const {
        std::vector<std::string> out;
        for (const std::string& s : net.sent)
            if (s.find(part) != std::string::npos) out.push_back(s);
        return out;
    }
};
