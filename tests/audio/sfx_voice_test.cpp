#include "audio/sfx_voice.h"

#include <gtest/gtest.h>

#include "audio/sfx.h"
#include "sfx_test_util.h"

using sfx_dsp::Samples;

namespace {

const std::vector<SfxFormant> FORMS = {{700.0, 200.0, 1.0}, {1800.0, 300.0, 0.6}};

Samples voice(double dur, const SfxContour& pitch, const SfxVoiceParams& p,
              const std::vector<SfxFormant>& forms = FORMS, int64_t seed = 3) {
    Samples out;
    SfxRand rng(seed);
    SfxVoice::voice(out, dur, pitch, forms, p, rng);
    return out;
}

}  // namespace

TEST(SfxContour, smooth_segments_hold_their_ends) {
    const SfxContour ramp = SfxContour::ramp(100.0, 200.0);
    const SfxContour three{{0.2, 10.0}, {0.6, 50.0}, {1.0, 30.0}};
    struct Case {
        const SfxContour* c;
        double k, want;
    };
    const SfxContour plain(440.0);
    const Case cases[] = {
        {&plain, 0.7, 440.0},   {&ramp, 0.0, 100.0},  {&ramp, 0.5, 150.0},   {&ramp, 0.25, 115.625},
        {&ramp, 1.0, 200.0},    {&ramp, 1.5, 200.0},  {&three, 0.0, 10.0},   {&three, 0.2, 10.0},
        {&three, 0.4, 30.0},    {&three, 0.6, 50.0},  {&three, 0.8, 40.0},   {&three, 2.0, 30.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        EXPECT_NEAR(SfxVoice::contour_at(*c.c, c.k), c.want, 1e-9);
    }
}

TEST(SfxVoiceSegment, lengths_of_segments_silences_and_echoes) {
    SfxVoiceParams p;
    EXPECT_EQ(voice(0.05, 300.0, p).size(), 1102u);  // int(1102.5)
    Samples s;
    SfxVoice::silence(s, -1.0);
    EXPECT_TRUE(s.empty());
    SfxVoice::silence(s, 0.1);
    EXPECT_EQ(s.size(), 2205u);

    // A 0.2 s sound with one echo of 0.045 s at a tenth: 0.29 s long; from
    // 0.2 s only the echo of its last 0.045 s, then silence.
    Samples x = voice(0.2, 400.0, p);
    ASSERT_EQ(x.size(), 4410u);
    const Samples dry = x;
    SfxVoice::echo(x, 0.045, 0.1);
    ASSERT_EQ(x.size(), 6394u);
    const size_t d = 992;
    for (size_t i = 0; i < d; ++i) ASSERT_FLOAT_EQ(x[i], dry[i]);
    for (size_t i = d; i < 4410; ++i) ASSERT_NEAR(x[i], dry[i] + 0.1 * dry[i - d], 1e-6);
    for (size_t i = 4410; i < 4410 + d; ++i) ASSERT_NEAR(x[i], 0.1 * dry[i - d], 1e-6);
    for (size_t i = 4410 + d; i < x.size(); ++i) ASSERT_EQ(x[i], 0.0f);
}

TEST(SfxVoiceSegment, envelope_limits_scale_the_same_voice) {
    // The same seed gives the same source, so two segments differ only by
    // their envelopes and the ratio of their samples is the envelope ratio.
    SfxVoiceParams sharp;
    sharp.attack = 0.001;
    sharp.release = 0.001;
    SfxVoiceParams slow_attack = sharp;
    slow_attack.attack = 0.1;  // longer than the 0.02 s segment: never full level
    SfxVoiceParams long_release = sharp;
    long_release.release = 1.0;  // longer than the segment: scales from the first sample
    const Samples ref = voice(0.02, 300.0, sharp);
    const Samples a = voice(0.02, 300.0, slow_attack);
    const Samples r = voice(0.02, 300.0, long_release);
    for (size_t i = 30; i + 30 < ref.size(); ++i) {
        if (std::fabs(ref[i]) < 1e-4f) continue;
        const double t = double(i) / 22050.0;
        ASSERT_NEAR(a[i] / ref[i], t / 0.1, 1e-3);
        ASSERT_NEAR(r[i] / ref[i], (0.02 - t) / 1.0, 1e-3);
    }
}

TEST(SfxVoiceSegment, switches_and_clamps) {
    SfxVoiceParams p;
    // Tremolo depth 0 ignores its rate.
    SfxVoiceParams trem_rate_only = p;
    trem_rate_only.trem_rate = 28.0;
    EXPECT_EQ(voice(0.1, 300.0, p), voice(0.1, 300.0, trem_rate_only));
    // Formant centres below 60 Hz or above 0.45 × 22050 Hz are held at the bound.
    EXPECT_EQ(voice(0.1, 300.0, p, {{10.0, 200.0, 1.0}}), voice(0.1, 300.0, p, {{60.0, 200.0, 1.0}}));
    EXPECT_EQ(voice(0.1, 300.0, p, {{SfxContour::ramp(20000.0, 15000.0), 200.0, 1.0}}),
              voice(0.1, 300.0, p, {{0.45 * 22050.0, 200.0, 1.0}}));
    // The phase never moves more than 0.45 of a period a sample.
    SfxVoiceParams steady = p;
    steady.vib = 0.0;
    steady.jitter = 0.0;
    EXPECT_EQ(voice(0.1, 0.45 * 22050.0, steady), voice(0.1, 20000.0, steady));
    // Period doubling changes the sound only when sub is above 0.
    SfxVoiceParams sub = p;
    sub.sub = 0.5;
    EXPECT_NE(voice(0.1, 300.0, p), voice(0.1, 300.0, sub));
}

TEST(SfxAnimalVoices, variants_and_their_differences) {
    Sfx sfx;
    // The mouse squeak and the chick peep share seeds but not sounds.
    for (int v = 0; v < 4; ++v) EXPECT_NE(sfx.mouse_squeak(v)->samples(), sfx.chick_peep(v)->samples());
    // Only variant 0 of the meow begins with the 28 Hz trill: a deep swing in
    // loudness where the other meows hold steady once their attack is over.
    auto depth = [](const Sfx::Stream& s, double from, double to) {
        double lo = 1e9, hi = 0.0;
        for (size_t w = size_t(from * 22050); w + 110 <= size_t(to * 22050); w += 55) {
            const double r = rms(s->samples(), w, w + 110);
            lo = std::min(lo, r);
            hi = std::max(hi, r);
        }
        return lo / std::max(hi, 1.0);
    };
    EXPECT_LT(depth(sfx.cat_meow(0), 0.03, 0.11), 0.3);
    for (int v = 1; v < 4; ++v) EXPECT_GT(depth(sfx.cat_meow(v), 0.07, 0.15), 0.4) << "variant " << v;
}

TEST(SfxAnimalVoices, purr_breathes_with_pauses) {
    Sfx sfx;
    const std::vector<int16_t>& purr = sfx.cat_purr()->samples();
    ASSERT_EQ(purr.size(), 52920u);
    for (double cycle : {0.0, 1.2}) {
        const double pause = rms(purr, size_t((cycle + 0.515) * 22050), size_t((cycle + 0.58) * 22050));
        const double out_breath = rms(purr, size_t((cycle + 0.75) * 22050), size_t((cycle + 0.95) * 22050));
        EXPECT_LT(pause, 0.1 * out_breath) << "cycle at " << cycle;
    }
}
