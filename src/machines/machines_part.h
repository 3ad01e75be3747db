#pragma once
// The machines as a part of the World: the context every machine shares,
// the maker of each prop's machinery (handed to the props' services), and
// the World's wire refresh queue.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "machines/machine_context.h"
#include "machines/machine_world.h"
#include "machines/machine_sounds.h"
#include "machines/wire_queue.h"
#include "world/world_component.h"

namespace engine {
class Texture;
}

class MachinesPart final : public WorldComponent {
public:
    std::string_view component_name() const override { return "machines"; }
    void start(World& world) override;
    void leave_planet(World& /*world*/) override { _wires.clear(); }

    MachineContext& context() { return _ctx; }
    WireQueue& wires() { return _wires; }
    // The sound output and library the machines play on; silent without.
    void set_sounds(std::unique_ptr<MachineSounds> sounds);
    // The game scene the machines run in, set once by the machines link.
    void set_scene(std::unique_ptr<MachineWorld> scene);

private:
    MachineContext _ctx;
    WireQueue _wires;
    std::unique_ptr<MachineSounds> _sounds;
    std::unique_ptr<MachineWorld> _scene;
    std::map<std::string, std::shared_ptr<engine::Texture>, std::less<>> _textures;
};
