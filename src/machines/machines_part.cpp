/*
 * Connects the shared machine context to the game. start fills its callbacks for making machines,
 * reading blocks, loading textures and queuing wire refreshes, then adds the frame step that runs
 * the sounds first and the wires after. The scene and the sounds come in through their own
 * setters, before or after start. The callbacks keep plain pointers or references to this part,
 * the world and the props part, so those must live as long as the callbacks are used.
 */
#include "machines/machines_part.h"

#include <chrono>

#include "engine/render/texture.h"
#include "machines/machine_kinds.h"
#include "machines/wire_looks.h"
#include "props/placed_prop.h"
#include "props/props_part.h"
#include "world/world.h"

void MachinesPart::start(World& world) {
    PropsPart* props = world.part<PropsPart>();
    if (!props) return;
    PropServices& services = props->services();
    services.make_machine = [this](PlacedProp& p) { return MachineKinds::make(p, _ctx); };
    _ctx.queue_wire_refresh = [this](PlacedProp& p) { _wires.request(p); };
    _ctx.block_at = [&world](int f, int i, int j, int y) { return world.get_block_ijy(f, i, j, y); };
    _ctx.active_planet = [props] { return props->planet; };
    if (services.load_images && !services.resource_dir.empty()) {
        const std::filesystem::path dir = services.resource_dir;
        // A missing file is stored as a null texture, so the disk is asked once per path and a
        // file added later goes unseen.
        _ctx.texture = [this, dir](std::string_view path) -> std::shared_ptr<engine::Texture> {
            auto it = _textures.find(path);
            if (it != _textures.end()) return it->second;
            std::error_code ec;
            std::shared_ptr<engine::Texture> t;
            if (std::filesystem::exists(dir / path, ec)) t = engine::Texture::load_png(dir / path);
            return _textures.emplace(std::string(path), t).first->second;
        };
    }
    world.add_frame_step(FrameStep::WIRE_REFRESH, [this](double delta) {
        if (_sounds) _sounds->step();
        _wires.step(
            delta, [this](PlacedProp& p) { WireLooks::net_refresh(p, _ctx); },
            [] {
                using namespace std::chrono;
                return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
            });
    });
}

void MachinesPart::set_scene(std::unique_ptr<MachineWorld> scene) {
    _scene = std::move(scene);
    _ctx.scene = _scene.get();
}

void MachinesPart::set_sounds(std::unique_ptr<MachineSounds> sounds) {
    _sounds = std::move(sounds);
    if (!_sounds) {
        // The callbacks use _sounds without checking it, so they must be emptied when it becomes
        // null.
        _ctx.loop_sound = nullptr;
        _ctx.one_shot = nullptr;
        return;
    }
    _ctx.loop_sound = [this](PlacedProp& p, std::string_view name, bool on) { _sounds->loop(p, name, on); };
    _ctx.one_shot = [this](const glm::dvec3& at, std::string_view name) { _sounds->one_shot(at, name); };
}
