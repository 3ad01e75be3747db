#include "audio/audio_part.h"

#include "audio/music_placeholder.h"
#include "audio/sfx.h"
#include "engine/pool/worker_pool.h"
#include "world/world.h"

AudioPart::AudioPart(Sfx* sfx) {
    if (!sfx) return;
    _rows = Sfx::PREWARM_ROWS;
    _build_row = [this, sfx](int row) {
        if (!_pool) _pool = std::make_unique<engine::WorkerPool>(1);
        _pool->submit("sound_prewarm", [sfx, row] { sfx->prewarm(row); });
    };
}

AudioPart::AudioPart(int rows, std::function<void(int row)> build_row)
    : _rows(rows), _build_row(std::move(build_row)) {}

AudioPart::~AudioPart() {
    if (_pool) _pool->wait_all();
}

void AudioPart::start(World& world) {
    _music = world.make_child<Music>();
    world.add_frame_step(FrameStep::SOUND_PREWARM, [this](double delta) { _prewarm_sounds(delta); });
}

void AudioPart::stop(World&) {
    if (_pool) _pool->wait_all();
}

void AudioPart::_prewarm_sounds(double delta) {
    if (_prewarm_i >= _rows || !_build_row) return;
    _prewarm_t -= delta;
    if (_prewarm_t > 0.0) return;
    _prewarm_t = PREWARM_EVERY;
    _build_row(_prewarm_i++);
}
