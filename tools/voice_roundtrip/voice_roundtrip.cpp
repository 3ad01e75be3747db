// voice_roundtrip: sends a synthetic talker through voice chat end to end and
// writes what the listener hears, so a person can judge the codec.
//   voice_roundtrip --out=heard.wav [--in=spoken.wav] [--seconds=60] [--rate=44100]
// The talker is a formant voice saying vowel syllables in phrases. It is
// captured at the output rate by a speaking Voice node (gain from mic_gain,
// default 3), packed, and played by a listening Voice node; the listener's
// 8 kHz playback is what lands in the file. Levels and peaks are printed.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "audio/sfx_voice.h"
#include "audio/voice.h"
#include "audio/voice_codec.h"
#include "engine/audio/fake_capture.h"
#include "engine/audio/null_audio.h"
#include "engine/audio/null_capture.h"
#include "engine/core/command_line.h"

namespace {

constexpr int SFX_RATE = 22050;

// Vowels as three formants (Hz): а, о, у, э, и.
constexpr double VOWELS[][3] = {{800, 1200, 2500}, {500, 900, 2400}, {320, 800, 2300}, {550, 1800, 2500}, {300, 2300, 3000}};

std::vector<float> synthetic_talk(double seconds, int64_t seed) {
    SfxRand rng(seed);
    std::vector<float> out;
    const size_t want = size_t(seconds * SFX_RATE);
    while (out.size() < want) {
        // A phrase of 3 to 7 syllables on a falling pitch, then a pause.
        const int syllables = int(rng.n(3, 7));
        const double base = rng.u(110.0, 150.0);
        for (int s = 0; s < syllables; ++s) {
            const auto& v = VOWELS[rng.n(0, 4)];
            const auto& w = VOWELS[rng.n(0, 4)];
            const double f0 = base * (1.1 - 0.2 * double(s) / syllables);
            std::vector<SfxFormant> forms;
            for (int k = 0; k < 3; ++k)
                forms.push_back(SfxFormant{SfxContour::ramp(v[k], w[k]), 80.0 + 40.0 * k, k == 0 ? 1.0 : 0.5 / k});
            SfxVoiceParams p;
            p.amp = 0.35;
            p.attack = 0.02;
            p.release = 0.05;
            SfxVoice::voice(out, rng.u(0.12, 0.28), SfxContour::ramp(f0, f0 * 0.92), forms, p, rng);
            SfxVoice::silence(out, rng.u(0.02, 0.06));
        }
        SfxVoice::silence(out, rng.u(0.3, 0.9));
    }
    out.resize(want);
    return out;
}

bool read_wav_mono(const std::string& path, std::vector<float>& out, int& rate) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> all((std::istreambuf_iterator<char>(in)), {});
    if (all.size() < 44 || std::string(all.data(), 4) != "RIFF") return false;
    auto u16 = [&](size_t at) { return int(uint8_t(all[at])) | (int(uint8_t(all[at + 1])) << 8); };
    auto u32 = [&](size_t at) { return uint32_t(u16(at)) | (uint32_t(u16(at + 2)) << 16); };
    const int channels = u16(22);
    rate = int(u32(24));
    if (u16(34) != 16 || channels < 1) return false;
    const size_t frames = (all.size() - 44) / size_t(2 * channels);
    for (size_t i = 0; i < frames; ++i) {
        double sum = 0.0;
        for (int c = 0; c < channels; ++c) sum += int16_t(u16(44 + (i * size_t(channels) + size_t(c)) * 2)) / 32768.0;
        out.push_back(float(sum / channels));
    }
    return true;
}

bool write_wav_mono(const std::string& path, const std::vector<float>& x, int rate) {
    std::ofstream out(path, std::ios::binary);
    auto u16 = [&](uint16_t v) { out.put(char(v & 0xFF)).put(char(v >> 8)); };
    auto u32 = [&](uint32_t v) { u16(uint16_t(v & 0xFFFF)), u16(uint16_t(v >> 16)); };
    out.write("RIFF", 4);
    u32(uint32_t(36 + x.size() * 2));
    out.write("WAVEfmt ", 8);
    u32(16), u16(1), u16(1), u32(uint32_t(rate)), u32(uint32_t(rate * 2)), u16(2), u16(16);
    out.write("data", 4);
    u32(uint32_t(x.size() * 2));
    for (float v : x) u16(uint16_t(int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f))));
    return bool(out);
}

void report(const char* what, const std::vector<float>& x, int rate) {
    double peak = 0.0, sum = 0.0;
    for (float v : x) {
        peak = std::max(peak, double(std::fabs(v)));
        sum += double(v) * v;
    }
    const double rms = x.empty() ? 0.0 : std::sqrt(sum / double(x.size()));
    std::printf("%s: %.1f s at %d Hz, peak %.2f dBFS, loudness %.2f dBFS RMS\n", what, double(x.size()) / rate, rate,
                20.0 * std::log10(std::max(peak, 1e-9)), 20.0 * std::log10(std::max(rms, 1e-9)));
}

// The speaker's road to the listener: every packet is heard at once.
struct Wire final : VoiceLink {
    Voice* listener = nullptr;
    int64_t packets = 0;
    size_t bytes = 0;
    bool online() const override { return true; }
    void send_voice_up(const std::vector<uint8_t>& data) override {
        ++packets;
        bytes += data.size();
        if (listener) listener->hear(2, data);
    }
    std::optional<glm::dvec3> speaker_head(int) const override { return glm::dvec3(0.0, 0.0, -9.0); }
};

}  // namespace

int main(int argc, char** argv) {
    const engine::CommandLine cl = engine::CommandLine::parse(argc, argv, {"in", "out", "seconds", "rate", "spoken"});
    cl.warn_unknown("[voice_roundtrip]");
    const std::string out_path = cl.value_or("out", "heard.wav");
    const int rate = int(cl.int_or("rate", 44100));
    int in_rate = SFX_RATE;
    std::vector<float> talk;
    if (cl.has("in")) {
        if (!read_wav_mono(cl.value_or("in", ""), talk, in_rate)) {
            std::fprintf(stderr, "cannot read %s (16-bit WAV)\n", cl.value_or("in", "").c_str());
            return 1;
        }
    } else {
        talk = synthetic_talk(double(cl.int_or("seconds", 60)), 5);
    }
    report("spoken", talk, in_rate);
    if (cl.has("spoken")) write_wav_mono(cl.value_or("spoken", ""), talk, in_rate);

    engine::NullAudio audio(rate);
    Wire wire;
    Voice::Links hear_links;
    hear_links.audio = &audio;
    hear_links.capture = std::make_unique<engine::NullCapture>(rate);  // it only listens
    Voice listener(std::move(hear_links));
    listener.net = &wire;
    wire.listener = &listener;

    // The microphone plays the talk at the output rate (linear steps between samples).
    const double ratio = double(in_rate) / rate;
    auto mic = std::make_unique<engine::FakeCapture>(rate, [&talk, ratio](int64_t n) {
        const double at = double(n) * ratio;
        const size_t i = size_t(at);
        if (i + 1 >= talk.size()) return engine::FakeCapture::Frame{};
        const float v = float(talk[i] + (talk[i + 1] - talk[i]) * (at - double(i)));
        return engine::FakeCapture::Frame{v, v};
    });
    Voice::Links speak_links;
    speak_links.audio = &audio;
    speak_links.capture = std::move(mic);
    Voice speaker(std::move(speak_links));
    speaker.net = &wire;
    speaker.setup_mic();
    listener.setup_mic();
    if (!speaker.start_talk()) return 1;

    std::vector<float> heard;
    std::vector<float> frames(2 * 4096);
    const double seconds = double(talk.size()) / in_rate;
    const double dt = 1.0 / 60.0;
    for (double t = 0.0; t < seconds + 0.2; t += dt) {
        speaker.capture_step(dt);
        // The listener's playback drains at 8 kHz as a sound card would.
        for (const auto& [peer, s] : listener.speakers()) {
            const int n = s.pb->pop_frames(frames.data(), int(std::lround(dt * VoiceCodec::RATE)));
            for (int i = 0; i < n; ++i) heard.push_back(frames[size_t(i) * 2]);
        }
    }
    std::printf("packets: %lld, %zu bytes (%.0f bytes a second)\n", (long long)wire.packets, wire.bytes,
                double(wire.bytes) / seconds);
    report("heard", heard, VoiceCodec::RATE);
    if (!write_wav_mono(out_path, heard, VoiceCodec::RATE)) {
        std::fprintf(stderr, "cannot write %s\n", out_path.c_str());
        return 1;
    }
    return 0;
}
