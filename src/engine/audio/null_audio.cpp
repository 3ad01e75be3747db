/*
 * Simulates voices instead of sounding them. Starting one stores its source, mix and start
 * position in a map, advance moves the playing ones on, and the queries read the same map. A voice
 * that stops or runs out keeps its entry, so its last position and mix can still be read until it
 * is released.
 */
#include "engine/audio/null_audio.h"

#include <cmath>
#include <vector>

namespace engine {

const VoiceMix* NullAudio::last_mix(VoiceId voice) const {
    auto it = _voices.find(voice);
    return it == _voices.end() ? nullptr : &it->second.mix;
}

void NullAudio::voice_start(VoiceId voice, const VoiceStart& start, const VoiceMix& mix) {
    Voice& v = _voices[voice];
    v.stream = start.stream;
    v.generator = start.generator;
    v.position = start.from_seconds;
    v.playing = true;
    v.mix = mix;
    // The older half goes at once, so the trimming costs nothing per play.
    if (_plays.size() >= 2 * PLAYS_KEPT) _plays.erase(_plays.begin(), _plays.end() - PLAYS_KEPT);
    _plays.push_back(NullPlayRecord{voice, start.stream, start.generator != nullptr, start.from_seconds, mix});
    ++_play_count;
}

void NullAudio::voice_stop(VoiceId voice) {
    auto it = _voices.find(voice);
    // Stopping a voice that has already ended changes nothing and is not counted.
    if (it == _voices.end() || !it->second.playing) return;
    it->second.playing = false;
    ++_stops;
}

void NullAudio::voice_mix(VoiceId voice, const VoiceMix& mix) {
    auto it = _voices.find(voice);
    if (it != _voices.end()) it->second.mix = mix;
}

bool NullAudio::voice_playing(VoiceId voice) const {
    auto it = _voices.find(voice);
    return it != _voices.end() && it->second.playing;
}

double NullAudio::voice_position(VoiceId voice) const {
    auto it = _voices.find(voice);
    return it == _voices.end() ? 0.0 : it->second.position;
}

void NullAudio::advance(double dt_seconds) {
    std::vector<float> sink;
    for (auto& [id, v] : _voices) {
        if (!v.playing) continue;
        if (v.generator) {
            // The frames due in this step: 0.02 s at 44100 Hz and pitch 1.0 gives 882. They are
            // taken and thrown away, which makes room for the writer.
            const int frames = int(std::lround(dt_seconds * v.generator->mix_rate() * v.mix.pitch));
            sink.resize(size_t(frames > 0 ? frames : 0) * 2);
            v.generator->pop_frames(sink.data(), frames);
            continue;
        }
        if (!v.stream) {
            v.playing = false;
            continue;
        }
        const double len = v.stream->length_seconds();
        v.position += dt_seconds * v.mix.pitch;
        if (v.position < len) continue;
        if (v.stream->loop_mode() == LoopMode::FORWARD && len > 0.0) {
            // Keeps the overshoot, so the loop stays in time: 2.3 s into a 2.0 s stream becomes
            // 0.3 s.
            v.position = std::fmod(v.position, len);
        } else {
            v.position = len;
            v.playing = false;
        }
    }
}

}  // namespace engine
