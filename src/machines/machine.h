#pragma once
// The base of every machine: its context, and the helpers the kinds share
// (notices to a player, the local player near a point, the grid's freshness).
#include <array>
#include <map>
#include <string>
#include <vector>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/scene/node_ref.h"
#include "machines/machine_context.h"
#include "machines/wire_net.h"
#include "props/prop_machine.h"

class PlacedProp;
class PropUser;

namespace engine {
class MeshInstance3D;
}

// What the wiring look keeps of a wire tile or a grid device.
struct WireState {
    bool dead = false;          // being removed: every wiring search skips it
    std::map<int, int> look;    // a tile's arms from the last rebuild
    WirePick pick;
    std::array<engine::MeshInstance3D*, 4> stubs{nullptr, nullptr, nullptr, nullptr};
    engine::NodeRef bridge;     // a device's bridge piece
    engine::NodeRef bridge_to;  // the real wire it leads to
    std::vector<engine::Node*> conduit_stubs;
};

class Machine : public PropMachine {
public:
    explicit Machine(MachineContext& ctx) : _ctx(ctx) {}
    bool start_smelt(PlacedProp&, int, int, double) override { return false; }

    MachineContext& context() const { return _ctx; }
    WireState wire;

    // Wires and devices build their plates and stubs and ask for a refresh;
    // leaving, they are marked dead and the look is rebuilt around them.
    void setup(PlacedProp& prop) override;
    void leaving(PlacedProp& prop) override;

    // The local player when it stands closer than `radius`, else null.
    PropUser* player_near(const glm::dvec3& at, double radius) const;
    PropUser* local_player() const;
    // A notice on the player's HUD, when it has one.
    static void note(PropUser* by, const std::string& text);
    // A consumer no pass reached for 3.5 s loses its power.
    static void freshen_power(PlacedProp& prop);
    static double now_ms(const PlacedProp& prop);

protected:
    MachineContext& _ctx;
};
