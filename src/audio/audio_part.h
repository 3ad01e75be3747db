#pragma once
// Sound and music as a part of the World: the music node "Music" made at
// start-up, and the frame update's sound prewarm: after 8 s of frames with a
// player, one row of the sound library's prewarm table every 0.4 s, each
// built by a worker task (the library guards its cache with its own lock).
#include <functional>
#include <memory>

#include "world/world_component.h"

class Music;
class Sfx;
namespace engine {
class WorkerPool;
}

class AudioPart final : public WorldComponent {
public:
    static constexpr double PREWARM_FIRST = 8.0;
    static constexpr double PREWARM_EVERY = 0.4;

    // Without a sound library nothing is prewarmed.
    explicit AudioPart(Sfx* sfx = nullptr);
    // A prewarm table of `rows` rows whose row is handed to `build_row` on the
    // main thread (tests).
    AudioPart(int rows, std::function<void(int row)> build_row);
    ~AudioPart() override;

    std::string_view component_name() const override { return "audio"; }
    void start(World& world) override;
    void stop(World& world) override;

    Music* music() const { return _music; }
    int prewarm_index() const { return _prewarm_i; }
    void _prewarm_sounds(double delta);

private:
    int _rows = 0;
    std::function<void(int)> _build_row;
    Music* _music = nullptr;
    int _prewarm_i = 0;
    double _prewarm_t = PREWARM_FIRST;
    std::unique_ptr<engine::WorkerPool> _pool;
};
