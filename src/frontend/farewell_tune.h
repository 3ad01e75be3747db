#pragma once
// The game-over farewell tune: chords of A minor, E minor, F major and A minor
// under an eleven-note melody, two echoes and a fade, 19.2 s at 11025 Hz.
//
// It is synthesised as one task on the worker pool. The task owns the buffer
// it fills and the slot it hands the finished stream through (both shared
// with the tune object), so a screen that is left before the task ends can
// simply drop its FarewellTune: the task finishes into memory it still owns.
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/pcm_stream.h"
#include "engine/pool/worker_pool.h"

class FarewellTune {
public:
    static constexpr int SONG_RATE = 11025;
    static constexpr double LENGTH_SECONDS = 19.2;

    // The whole tune as 16-bit mono samples (pure; any thread).
    static std::vector<int16_t> make_song();

    FarewellTune() = default;
    // Starts the synthesis on the pool (once; later calls do nothing).
    void start(engine::WorkerPool& pool);
    // The stream once the task has completed, handed out once; the task is
    // waited for (it has ended) before that.
    std::optional<engine::PcmStreamPtr> take_if_done();
    bool started() const { return _pool != nullptr; }

private:
    struct Slot {
        engine::Mutex mutex;
        engine::PcmStreamPtr stream;
    };
    std::shared_ptr<Slot> _slot;
    engine::WorkerPool* _pool = nullptr;
    engine::TaskId _task = 0;
    bool _taken = false;
};
