// Voice chat costs per packet. Goals: packing one 0.06 s capture at 48 kHz
// (2880 stereo frames into 480 bytes) under 20 µs; playing a 2000-byte packet
// (decode into a speaker's playback buffer) under 20 µs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "audio/voice.h"
#include "audio/voice_packer.h"
#include "engine/audio/null_audio.h"

namespace {

// A voice-like test signal: a few harmonics under a syllable envelope.
std::vector<float> speech_frames(int frames, int rate) {
    std::vector<float> out(size_t(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        const double env = 0.5 + 0.5 * std::sin(2.0 * std::numbers::pi * 4.0 * t);
        const double v = env * (0.3 * std::sin(2.0 * std::numbers::pi * 180.0 * t) +
                                0.1 * std::sin(2.0 * std::numbers::pi * 720.0 * t));
        out[size_t(i) * 2] = float(v);
        out[size_t(i) * 2 + 1] = float(v * 0.9);
    }
    return out;
}

void BM_VoiceEncode(benchmark::State& state) {
    const int frames = 2880;  // 0.06 s at 48 kHz
    const std::vector<float> in = speech_frames(frames, 48000);
    VoicePacker packer(48000);
    std::vector<uint8_t> out;
    out.reserve(512);
    for (auto _ : state) {
        out.clear();
        benchmark::DoNotOptimize(packer.pack(in.data(), frames, 3.0, out));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VoiceEncode);

struct OneSpeaker final : VoiceLink {
    bool online() const override { return true; }
    void send_voice_up(const std::vector<uint8_t>&) override {}
    std::optional<glm::dvec3> speaker_head(int) const override { return glm::dvec3(5.0, 0.0, 0.0); }
};

void BM_VoiceDecode(benchmark::State& state) {
    engine::NullAudio audio(48000);
    OneSpeaker link;
    Voice::Links links;
    links.audio = &audio;
    Voice voice(std::move(links));
    voice.net = &link;
    std::vector<uint8_t> packet(2000);
    for (size_t i = 0; i < packet.size(); ++i) packet[i] = uint8_t((i * 37) & 0xFF);
    voice.hear(2, packet);
    const std::shared_ptr<engine::GeneratorStream> pb = voice.speakers().at(2).pb;
    for (auto _ : state) {
        pb->clear();  // the same work every time: an empty buffer takes all 2000
        voice.hear(2, packet);
        benchmark::DoNotOptimize(pb->frames_buffered());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(packet.size()));
}
BENCHMARK(BM_VoiceDecode);

}  // namespace
