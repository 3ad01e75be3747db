// music_compose: composes and renders the game's music and rain loop.
//   music_compose --list
//   music_compose --all --dir=assets            every track, as MP3 at its path
//   music_compose --track="music/Ambient.mp3" --out=a.mp3
//   music_compose --track="music/Ambient.mp3" --wav=a.wav --seconds=60   the first minute
//   music_compose --decode=assets/music/rain.mp3   what the game's decoder makes of a file
// Each track is made from its seed alone, so a build always makes the same
// music. The level of what was written (peak and loudness) is printed.
#include <cstdio>
#include <string>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "composer.h"
#include "engine/audio/audio_decoder.h"
#include "engine/core/command_line.h"
#include "sound_files.h"

namespace {

const TrackPlan* find_plan(const std::string& path) {
    for (const TrackPlan& p : TRACK_PLANS)
        if (p.path == path) return &p;
    return nullptr;
}

// The level of the first `seconds` (all of it when 0).
void report(const std::string& what, const StereoBuffer& mix, double seconds = 0.0) {
    const size_t frames = seconds > 0.0 ? std::min(mix.frames(), size_t(seconds * mix.rate())) : mix.frames();
    const Level l = mix.level(0, frames);
    std::printf("%s: %.1f s, peak %.2f dBFS, loudness %.2f dBFS RMS\n", what.c_str(), double(frames) / mix.rate(),
                l.peak_db, l.rms_db);
}

// The whole track is always composed; --seconds only cuts the WAV short.
int make(const TrackPlan& plan, const std::string& out, const std::string& wav, double seconds) {
    const StereoBuffer mix = Composer::render(plan);
    if (!wav.empty()) {
        if (!write_wav(wav, mix, seconds)) {
            std::fprintf(stderr, "could not write %s\n", wav.c_str());
            return 1;
        }
        report(wav, mix, seconds);
    }
    if (!out.empty()) {
        if (!write_mp3(out, mix)) {
            std::fprintf(stderr, "could not write %s\n", out.c_str());
            return 1;
        }
        report(out, mix);
    }
    return 0;
}

// Decodes a file as the game does and reports its length, its peak and, for
// a loop, the step across its seam beside the largest step inside it.
int decode(const std::string& path) {
    const engine::PcmStreamPtr s = engine::AudioDecoder::load_file(path);
    if (!s) {
        std::fprintf(stderr, "%s does not decode\n", path.c_str());
        return 1;
    }
    const std::vector<int16_t>& x = s->samples();
    const int ch = s->channels();
    int peak = 0, step = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        peak = std::max(peak, std::abs(int(x[i])));
        if (i >= size_t(ch)) step = std::max(step, std::abs(int(x[i]) - int(x[i - size_t(ch)])));
    }
    int seam = 0;
    for (int c = 0; c < ch && x.size() >= size_t(ch); ++c)
        seam = std::max(seam, std::abs(int(x[size_t(c)]) - int(x[x.size() - size_t(ch) + size_t(c)])));
    std::printf("%s: %lld frames at %d Hz, %d channels (%.3f s), peak %.2f dBFS, seam step %d (largest step %d)\n",
                path.c_str(), (long long)s->frame_count(), s->rate(), ch, s->length_seconds(),
                20.0 * std::log10(std::max(1, peak) / 32768.0), seam, step);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const engine::CommandLine cl =
        engine::CommandLine::parse(argc, argv, {"list", "all", "dir", "track", "out", "wav", "seconds", "decode"});
    cl.warn_unknown("[music_compose]");
    if (cl.has("list")) {
        for (const TrackPlan& p : TRACK_PLANS) std::printf("%s\n", std::string(p.path).c_str());
        return 0;
    }
    if (cl.has("decode")) return decode(cl.value_or("decode", ""));
    const double seconds = double(cl.int_or("seconds", 0));
    if (cl.has("all")) {
        const std::string dir = cl.value_or("dir", "assets");
        int rc = 0;
        for (const TrackPlan& p : TRACK_PLANS) rc |= make(p, dir + "/" + std::string(p.path), "", 0.0);
        return rc;
    }
    const TrackPlan* plan = find_plan(cl.value_or("track", ""));
    if (!plan) {
        std::fprintf(stderr, "unknown track (see --list)\n");
        return 2;
    }
    const std::string out = cl.value_or("out", "");
    const std::string wav = cl.value_or("wav", "");
    if (out.empty() && wav.empty()) {
        std::fprintf(stderr, "give --out=FILE.mp3 or --wav=FILE.wav\n");
        return 2;
    }
    return make(*plan, out, wav, seconds);
}
