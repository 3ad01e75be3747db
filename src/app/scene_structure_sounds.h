#pragma once
// The structures' sounds on the client's output: the town's door and
// fountain and the landing pods' falls and wrecks. The fountain's water, the
// roar and the impact are built on a worker of their own (started on the
// first ask) and answered on the frame's thread at the end of a frame.
#include <string>

#include "structures/structure_sounds.h"

class Sfx;
class World;
namespace engine {
class AudioDevice;
class WorkerPool;
}

class SceneStructureSounds final : public StructureSounds {
public:
    SceneStructureSounds(World& world, Sfx& sfx, engine::AudioDevice& device);
    ~SceneStructureSounds() override;

    std::unique_ptr<engine::AudioPlayer> make_player() override;
    std::unique_ptr<engine::AudioPlayer> make_positional_player() override;
    void play_slide(engine::AudioPlayer& player, bool open) override;
    void request_fountain(Done done) override;
    void request_roar(int64_t seed, double seconds, int kind, Done done) override;
    void request_impact(int64_t seed, int kind, Done done) override;
    engine::PcmStreamPtr sonic_boom(int64_t seed) override;
    engine::PcmStreamPtr fire(int64_t seed) override;

private:
    // Builds on the worker and hands the sound to `done` on the frame's
    // thread; dropped when the World has gone by then.
    void _build(std::unique_ptr<engine::WorkerPool>& pool, std::string label,
                std::function<engine::PcmStreamPtr()> build, Done done);

    World& _world;
    Sfx& _sfx;
    engine::AudioDevice& _device;
    // The town's worker and the pods' worker.
    std::unique_ptr<engine::WorkerPool> _town_pool;
    std::unique_ptr<engine::WorkerPool> _pod_pool;
};
