#pragma once
// House life's side of the game scene: the sky clock, the hero's HUD, belt
// and bag, the open container panel, push-to-talk with the microphone's
// level (the Net node's voice at the tree's root), and the sound cache.
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "houses/house_host.h"

class Sfx;
class World;
namespace engine {
class AudioDevice;
class AudioPlayer;
class WorkerPool;
}

class SceneHouseHost final : public HouseHost {
public:
    SceneHouseHost(World& world, Sfx* sfx, engine::AudioDevice* audio);
    ~SceneHouseHost() override;

    std::optional<double> clock_days() const override;
    std::optional<double> sun_height(const glm::dvec3& up) const override;
    void notify(std::string_view text) override;
    int held_item() const override;
    void consume(int item) override;
    void chest_changed(PlacedProp& chest) override;
    bool talking() const override;
    double voice_level() const override;
    bool touch_device() const override;
    void prewarm_sounds() override;
    void play(HouseSound sound, int variant, const glm::dvec3& at, double pitch, double db, double reach) override;
    void purr(const void* cat, bool on, const glm::dvec3& at) override;

private:
    World& _world;
    Sfx* _sfx;
    engine::AudioDevice* _audio;
    std::map<const void*, std::unique_ptr<engine::AudioPlayer>> _purrs;
    std::unique_ptr<engine::WorkerPool> _pool;
    std::vector<std::unique_ptr<engine::AudioPlayer>> _playing;
};
