#include "app/structure_links.h"
#include "app/world_parts.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "audio/sfx.h"
#include "engine/audio/audio_decoder.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_player.h"
#include "engine/pool/worker_pool.h"
#include "engine/scene/scene_tree.h"
#include "net/net.h"
#include "props/bio_pod.h"
#include "sky/sky.h"
#include "sky/sky_part.h"
#include "structures/structures_part.h"
#include "world/world.h"

namespace {

// A sound made on a worker of its own (started on the first ask) and handed
// to `done` on the frame's thread at the end of a frame; dropped when the
// world has gone by then. The world's token is taken here, on the frame's
// thread: the job never touches the world or the tree's own lists.
using SoundPool = std::shared_ptr<std::unique_ptr<engine::WorkerPool>>;
void build_sound_on_worker(World& world, const SoundPool& pool, std::string label,
                           std::function<engine::PcmStreamPtr()> build,
                           std::function<void(engine::PcmStreamPtr)> done) {
    engine::SceneTree* tree = world.tree();
    if (!tree) return;
    if (!*pool) *pool = std::make_unique<engine::WorkerPool>(1);
    (*pool)->submit(std::move(label), [tree, alive = world.alive_token(), build = std::move(build), done = std::move(done)] {
        engine::PcmStreamPtr s = build();
        tree->post(alive, [done, s] { done(s); });
    });
}

}  // namespace

void link_structures(World& world, const WorldPartsSetup& setup, SkyPart* sky) {
    StructuresPart& structures = world.add_component(std::make_unique<StructuresPart>());
    structures.place_pod = [](World& w, const glm::dvec3& at, const glm::dvec3& along) {
        auto pod = std::make_unique<Pod>();
        pod->world = &w;
        pod->position = glm::vec3(at);
        Pod* p = static_cast<Pod*>(w.add_child(std::move(pod)));
        p->align_to_grid(along, glm::normalize(at));
        p->open_lid();
    };
    // Online the server's welcome tells a newcomer, and its kit what the bag holds.
    if (Net* net = setup.net) {
        structures.fresh_account = [net] { return net->fresh_account; };
        structures.server_kit_kept = [net] { return net->server_kit().size() > 0; };
    }
    // The town's lights follow the sun; its door and fountain sound
    // through the client's output; the door also opens for the other
    // players' figures.
    TownScenery& town = structures.scenery();
    if (sky)
        town.sun_height = [sky](const glm::dvec3& up) -> std::optional<double> {
            if (!sky->sky()) return std::nullopt;
            return sky->sky()->sun_height(up);
        };
    town.clock_ms = [] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    if (setup.audio && setup.sfx) {
        engine::AudioDevice* dev = setup.audio;
        Sfx* sfx = setup.sfx;
        town.make_player = [dev] { return dev->create_player(); };
        town.play_slide = [sfx](engine::AudioPlayer& p, bool open) {
            p.set_stream(sfx->door_slide(open));
            p.play();
        };
        // Made once on a worker of its own, answered on the main thread.
        auto pool = std::make_shared<std::unique_ptr<engine::WorkerPool>>();
        town.request_fountain_sound = [sfx, pool, &world](std::function<void(engine::PcmStreamPtr)> done) {
            build_sound_on_worker(world, pool, "fountain_sound", [sfx] { return sfx->fountain(4242); },
                                  std::move(done));
        };
    }
    if (Net* net = setup.net)
        town.others = [net] {
            std::vector<glm::dvec3> at;
            for (const auto& [peer, ref] : net->figures().all())
                if (auto* a = dynamic_cast<engine::Node3D*>(ref.get())) at.push_back(glm::dvec3(a->global_position()));
            return at;
        };
    // Landing pods: a day's fall by the sky's clock; online the server decides.
    structures.landing().net = setup.object_net ? setup.object_net : static_cast<ObjectNet*>(setup.net);
    // The falls and their wrecks sound through the client's output; the
    // roar and the impact are built on a worker of their own and answered
    // on the main thread.
    if (setup.audio && setup.sfx) {
        engine::AudioDevice* dev = setup.audio;
        Sfx* sfx = setup.sfx;
        PodSounds& ps = structures.landing().sounds;
        ps.make_player = [dev] { return dev->create_positional_player(); };
        ps.sonic_boom = [sfx](int64_t seed) { return sfx->sonic_boom(seed); };
        ps.fire = [sfx](int64_t seed) { return sfx->fire(seed); };
        auto pool = std::make_shared<std::unique_ptr<engine::WorkerPool>>();
        ps.roar = [sfx, pool, &world](int64_t seed, double seconds, int kind,
                                      std::function<void(engine::PcmStreamPtr)> done) {
            build_sound_on_worker(world, pool, "pod_roar",
                                  [sfx, seed, seconds, kind] { return sfx->entry_roar_v(seed, seconds, kind); },
                                  std::move(done));
        };
        ps.impact = [sfx, pool, &world](int64_t seed, int kind, std::function<void(engine::PcmStreamPtr)> done) {
            build_sound_on_worker(world, pool, "pod_impact", [sfx, seed, kind] { return sfx->crash_impact(seed, kind); },
                                  std::move(done));
        };
    }
    if (sky)
        structures.landing().time_of_day = [sky]() -> std::optional<double> {
            if (!sky->sky()) return std::nullopt;
            return sky->sky()->time_of_day;
        };
}
