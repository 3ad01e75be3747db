/*
 * Creates the music node and spreads the building of the library's sounds over many frames. A
 * frame step counts down a timer and hands one row at a time to a single worker, which is started
 * with the first row.
 */
#include "audio/audio_part.h"

#include "audio/music.h"
#include "audio/sfx.h"
#include "audio/voice_node.h"
#include "engine/pool/worker_pool.h"
#include "world/world.h"

AudioPart::AudioPart(Sfx* sfx, engine::AudioDevice* audio, int64_t shuffle_seed)
    : _audio(audio), _shuffle_seed(shuffle_seed) {
    if (!sfx) return;
    _rows = Sfx::PREWARM_ROWS;
    _build_row = [this, sfx](int row) {
        if (!_pool) _pool = std::make_unique<engine::WorkerPool>(1);
        _pool->submit("sound_prewarm", [sfx, row] { sfx->prewarm(row); });
    };
}

AudioPart::AudioPart(int rows, std::function<void(int row)> build_row)
    : _rows(rows), _build_row(std::move(build_row)) {}

// Queued tasks hold a bare pointer to the sound library, so the library must stay alive until this
// wait is over.
AudioPart::~AudioPart() {
    if (_pool) _pool->wait_all();
}

void AudioPart::start(World& world) {
    _music = _audio ? world.make_child<Music>(Music::resource_links(_audio, _shuffle_seed)) : world.make_child<Music>();
    world.add_frame_step(FrameStep::SOUND_PREWARM, [this](double delta) { _prewarm_sounds(delta); });
}

void AudioPart::stop(World&) {
    if (_pool) _pool->wait_all();
}

void AudioPart::live_setting(World& world, std::string_view key) {
    if (key != "voice_volume") return;
    // The voice node lives under the network node, made on the first talk.
    if (auto* voice = world.get_node_as<VoiceNode>("/root/Net/Voice")) voice->apply_volume();
}

// The timer is reset, not topped up, so a 2 s frame hands over one row, not five.
void AudioPart::_prewarm_sounds(double delta) {
    if (_prewarm_i >= _rows || !_build_row) return;
    _prewarm_t -= delta;
    if (_prewarm_t > 0.0) return;
    _prewarm_t = PREWARM_EVERY;
    _build_row(_prewarm_i++);
}
