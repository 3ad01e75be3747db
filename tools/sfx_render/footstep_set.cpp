/*
 * Makes a set of footstep recordings for each ground surface and writes them as mono Ogg Vorbis
 * files, one folder per surface. write_footstep_set seeds a random generator per folder, take
 * mixes two synthesized steps into one sound with it, and write_ogg encodes the result. The takes
 * of a folder draw from the same generator in turn, so their order and length affect the ones that
 * follow.
 */
#include "footstep_set.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <vorbis/vorbisenc.h>

#include "audio/sfx_steps.h"
#include "engine/core/rng.h"

namespace {

struct Surface {
    // Names the output folder, starts the file names and seeds the random generator, so renaming
    // it also changes how the takes sound.
    std::string_view folder;
    std::string_view synth;  // the library's step kind
};
// Leaves and ladder rungs have no step of their own in the library: grass
// and wood come nearest.
constexpr Surface SURFACES[] = {
    {"grass", "grass"}, {"leaves", "grass"},  {"dirt", "dirt"},   {"sand", "sand"},
    {"stone", "stone"}, {"gravel", "gravel"}, {"wood", "wood"},   {"metal", "metal"},
    {"snow", "snow"},   {"water_stereofix", "water"}, {"slime", "resin"}, {"glass", "glass"},
    {"ladder", "wood"},
};
// Used for all timings and for the encoder. Nothing here resamples to it, so the synthesized steps
// have to come at this rate to keep their pitch.
constexpr int RATE = 22050;

std::vector<float> to_float(const engine::PcmStream& s) {
    std::vector<float> out(s.samples().size());
    for (size_t i = 0; i < out.size(); ++i) out[i] = float(s.samples()[i]) / 32768.0f;
    return out;
}

// Adds `src` into `dst` at `at` samples, read `speed` times faster.
void mix_in(std::vector<float>& dst, const std::vector<float>& src, size_t at, float gain, double speed) {
    // Faster reading gives a shorter sound: 1000 samples at speed 1.25 fill 800. An empty source
    // gives 0, so the loop and its size() - 1 are never reached.
    const size_t n = size_t(double(src.size()) / speed);
    if (dst.size() < at + n) dst.resize(at + n, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        const double p = double(i) * speed;
        // Blends the two nearest samples. At speed 1.25, i = 3 reads position 3.75, which is a
        // quarter of sample 3 and three quarters of sample 4. Past the end the last sample is
        // repeated.
        const size_t k = size_t(p);
        const double f = p - double(k);
        const float a = src[std::min(k, src.size() - 1)], b = src[std::min(k + 1, src.size() - 1)];
        dst[at + i] += gain * float(a + (b - a) * f);
    }
}

// One footfall is a heel and a quieter toe, taken from neighbouring variants of the four: take 3
// uses 3 and 0. Running plays both faster, closer together and with a louder toe.
std::vector<float> take(std::string_view synth, int take_no, bool running, engine::Rng& rng) {
    const std::vector<float> heel = to_float(SfxSteps::step(synth, take_no % 4));
    const std::vector<float> toe = to_float(SfxSteps::step(synth, (take_no + 1) % 4));
    // Starts with 20 ms of silence, 441 samples; the heel begins right after it.
    std::vector<float> x(size_t(RATE * 0.02), 0.0f);
    const double speed = running ? rng.randf_range(1.05, 1.12) : rng.randf_range(0.96, 1.03);
    mix_in(x, heel, x.size(), running ? 1.0f : 0.85f, speed);
    const size_t toe_at = size_t(RATE * (running ? rng.randf_range(0.035, 0.05) : rng.randf_range(0.06, 0.09)));
    mix_in(x, toe, size_t(RATE * 0.02) + toe_at, running ? 0.7f : 0.45f, speed * 1.04);
    // Room tone: a faint low hiss under the whole take, as a microphone hears.
    float lp = 0.0f;
    for (float& v : x) {
        // A one-pole low-pass over white noise. It draws once per sample, so a longer take moves
        // the generator further on.
        lp += 0.08f * (float(rng.randf_range(-1.0, 1.0)) - lp);
        v += 0.004f * lp;
    }
    // Fade in and out over 5 ms so the take starts and ends on silence.
    const size_t fade = size_t(RATE * 0.005);
    for (size_t i = 0; i < fade && i < x.size(); ++i) {
        x[i] *= float(i) / fade;
        x[x.size() - 1 - i] *= float(i) / fade;
    }
    // Levelling comes after the fades, so the final peak is 0.8: a peak of 0.5 is raised by 1.6.
    // The room left below 1 allows for overshoot from lossy coding. A silent take is left alone to
    // avoid dividing by zero.
    float peak = 0.0f;
    for (float v : x) peak = std::max(peak, std::abs(v));
    if (peak > 0.0f)
        for (float& v : x) v *= 0.8f / peak;
    return x;
}

bool write_ogg(const std::filesystem::path& file, const std::vector<float>& mono) {
    std::FILE* out = std::fopen(file.string().c_str(), "wb");
    if (!out) return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, RATE, 0.3f) != 0) {
        std::fclose(out);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 11);
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    // Vorbis requires these three headers first and in this order. The flush below then ends their
    // page, so the audio starts on a new one.
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    bool ok = true;
    auto write_page = [&] {
        // Once a write fails, ok stays false and later writes are skipped, but encoding runs on to
        // reach the cleanup.
        ok = ok && std::fwrite(page.header, 1, size_t(page.header_len), out) == size_t(page.header_len);
        ok = ok && std::fwrite(page.body, 1, size_t(page.body_len), out) == size_t(page.body_len);
    };
    while (ogg_stream_flush(&os, &page)) write_page();
    float** buf = vorbis_analysis_buffer(&vd, int(mono.size()));
    std::copy(mono.begin(), mono.end(), buf[0]);
    vorbis_analysis_wrote(&vd, int(mono.size()));
    // Zero samples mark the end of the stream; without this the encoder would hold back the tail
    // and wait for more.
    vorbis_analysis_wrote(&vd, 0);
    ogg_packet packet;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
        // No packet is taken here because the bitrate calls below hand them out.
        vorbis_analysis(&vb, nullptr);
        vorbis_bitrate_addblock(&vb);
        while (vorbis_bitrate_flushpacket(&vd, &packet)) {
            ogg_stream_packetin(&os, &packet);
            while (ogg_stream_pageout(&os, &page)) write_page();
        }
    }
    while (ogg_stream_flush(&os, &page)) write_page();
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    // Cleared last, because the encoder state refers to it.
    vorbis_info_clear(&vi);
    // fclose comes first so that the file is closed even after a failed write; it also reports
    // data that could not be flushed.
    return std::fclose(out) == 0 && ok;
}

}  // namespace

// Returns the number of files that could not be written, 0 if all went well. One failure does not
// stop the rest.
int write_footstep_set(const std::filesystem::path& dir) {
    int failed = 0;
    for (const Surface& s : SURFACES) {
        const std::filesystem::path folder = dir / std::string(s.folder);
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        uint64_t h = 1469598103934665603ull;  // FNV-1a of the folder: the same takes every run
        for (char c : s.folder) h = (h ^ uint8_t(c)) * 1099511628211ull;
        // The shift drops one bit so that the seed fits a signed number without turning negative.
        engine::Rng rng(int64_t(h >> 1));
        for (int k = 0; k < 6; ++k) {
            // Takes 0 to 3 are walking and 4 to 5 running, each numbered from 1: k = 3 gives
            // grass_04.ogg, k = 4 gives grass_run_01.ogg.
            const bool running = k >= 4;
            char name[64];
            std::snprintf(name, sizeof name, "%s%s_%02d.ogg", std::string(s.folder).c_str(), running ? "_run" : "",
                          running ? k - 3 : k + 1);
            const std::filesystem::path file = folder / name;
            if (write_ogg(file, take(s.synth, k, running, rng))) {
                std::printf("%s\n", file.string().c_str());
            } else {
                std::fprintf(stderr, "sfx_render: cannot write %s\n", file.string().c_str());
                ++failed;
            }
        }
    }
    return failed;
}
