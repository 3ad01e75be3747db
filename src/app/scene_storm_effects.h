#pragma once
// The storm's side of the game scene: a bolt burns the local hero and strikes
// what stands near it, its sky cells are reported online, and the thunder and
// the burning trees' crackle play on the client's sound output (the hero's
// when none is handed in).
#include <memory>

#include "sky/storm_effects.h"

class Net;
class Sfx;
class World;
namespace engine {
class AudioDevice;
class AudioPlayer;
class WorkerPool;
}

class SceneStormEffects final : public StormEffects {
public:
    SceneStormEffects(World& world, Sfx* sfx, Net* net, engine::AudioDevice* audio);
    ~SceneStormEffects() override;

    void hit_player(const glm::dvec3& ground) override;
    void hit_creatures(const glm::dvec3& ground, double radius, double damage) override;
    void report_cells(int64_t bolt_id, const std::vector<SkyCell>& cells) override;
    void prewarm_thunder() override;
    void start_crackle(engine::Node3D& fire_node) override;
    bool play_thunder(int kind, int variant, double db, double pitch) override;

private:
    // The client's sound output, or the hero's when none was handed in.
    engine::AudioDevice* _output() const;

    World& _world;
    Sfx* _sfx;
    Net* _net;
    engine::AudioDevice* _audio;
    // One worker, made when the first clouds build; it lives with the storm.
    std::unique_ptr<engine::WorkerPool> _pool;
    // Three flat players for thunder, made on the output last played on.
    engine::AudioDevice* _thunder_device = nullptr;
    std::unique_ptr<engine::AudioPlayer> _thunder[3];
};
