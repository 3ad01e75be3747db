#pragma once
// Sound and music as a part of the World: the music node "Music" made at
// start-up (playing on the sound output when there is one), the frame
// update's sound prewarm: after 8 s of frames with a player, one row of the
// sound library's prewarm table every 0.4 s, each built by a worker task (the
// library guards its cache with its own lock); and the voice volume setting
// passed on to the voice node when it changes.
#include <functional>
#include <memory>

#include "world/world_component.h"

class Music;
class Sfx;
namespace engine {
class AudioDevice;
class WorkerPool;
}

class AudioPart final : public WorldComponent {
public:
    static constexpr double PREWARM_FIRST = 8.0;
    static constexpr double PREWARM_EVERY = 0.4;

    // Without a sound library nothing is prewarmed; without a sound output the
    // music node only remembers what it is told. The shuffle seed varies the
    // order of the tracks from one game to the next.
    explicit AudioPart(Sfx* sfx = nullptr, engine::AudioDevice* audio = nullptr, int64_t shuffle_seed = 0);
    // A prewarm table of `rows` rows whose row is handed to `build_row` on the
    // main thread (tests).
    AudioPart(int rows, std::function<void(int row)> build_row);
    ~AudioPart() override;

    std::string_view component_name() const override { return "audio"; }
    void start(World& world) override;
    void stop(World& world) override;
    void live_setting(World& world, std::string_view key) override;

    Music* music() const { return _music; }
    int prewarm_index() const { return _prewarm_i; }

private:
    void _prewarm_sounds(double delta);
    engine::AudioDevice* _audio = nullptr;
    int64_t _shuffle_seed = 0;
    int _rows = 0;
    std::function<void(int)> _build_row;
    Music* _music = nullptr;
    int _prewarm_i = 0;
    double _prewarm_t = PREWARM_FIRST;
    std::unique_ptr<engine::WorkerPool> _pool;
};
