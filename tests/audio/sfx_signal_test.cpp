/*
 * Tests the signal helpers on small hand-made inputs: conversion to 16 bits, levelling, events
 * added near the end of a buffer, loop joining, step envelopes and filtering. Inputs are chosen so
 * that the right answer can be worked out by hand, and most helpers that change a buffer do so in
 * place.
 */
#include "audio/sfx_signal.h"

#include <gtest/gtest.h>

#include "audio/sfx_key.h"

using sfx_dsp::Samples;

TEST(SfxWav, clamps_scales_to_30000_and_truncates_toward_zero) {
    struct Case {
        float in;
        int16_t want;
    };
    // 0.99999 times 30000 is 29999.7, which rounding would turn into 30000; cutting toward zero
    // gives 29999, and -29999 on the negative side.
    const Case cases[] = {{1.5f, 30000},       {-1.5f, -30000},      {0.5f, 15000}, {1.0f, 30000},
                          {-2.0f, -30000},     {0.99999f, 29999},    {-0.99999f, -29999},
                          {0.0f, 0},           {1e-5f, 0},           {-1e-5f, 0}};
    Samples x;
    for (const Case& c : cases) x.push_back(c.in);
    const engine::PcmStream s = SfxSignal::wav(x);
    ASSERT_EQ(s.samples().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message() << cases[i].in);
        EXPECT_EQ(s.samples()[i], cases[i].want);
    }
    EXPECT_EQ(s.rate(), 22050);
    EXPECT_EQ(s.channels(), 1);
    EXPECT_EQ(s.loop_mode(), engine::LoopMode::NONE);
}

TEST(SfxWav, bed_appends_256_zero_samples) {
    const engine::PcmStream s = SfxSignal::bed(Samples(100, 0.5f));
    ASSERT_EQ(s.samples().size(), 356u);
    EXPECT_EQ(s.samples()[99], 15000);
    for (size_t i = 100; i < 356; ++i) EXPECT_EQ(s.samples()[i], 0);
}

TEST(SfxSignalFunctions, norm_scales_to_peak_and_leaves_silence_silent) {
    // Silence has a peak of 0, so no gain could bring it to 0.8; it has to come back as zeros.
    Samples silent(50, 0.0f);
    SfxSignal::norm(silent, 0.8);
    for (float v : silent) EXPECT_EQ(v, 0.0f);
    // The peak counts by size, not sign: 0.4 to 0.8 is a gain of 2, so 0.1 becomes 0.2.
    Samples x = {0.1f, -0.4f, 0.2f};
    SfxSignal::norm(x, 0.8);
    EXPECT_FLOAT_EQ(x[1], -0.8f);
    EXPECT_FLOAT_EQ(x[0], 0.2f);
}

TEST(SfxSignalFunctions, events_near_the_end_never_write_past_it) {
    // Thumps and clanks run for up to half a second; one starting two samples
    // before the end (or past it) must stop at the end.
    for (int64_t at : {-5, 0, 98, 99, 100, 5000}) {
        SCOPED_TRACE(at);
        Samples x(100, 0.0f);
        SfxRand rng(1);
        SfxSignal::add_thump(x, at, rng, 1.0);
        SfxSignal::add_clank(x, at, rng, 1.0);
        EXPECT_EQ(x.size(), 100u);
    }
    SfxRand rng(2);
    // 0.01 s is about 220 samples, far more than the three available.
    const Samples tiny = SfxSignal::grains(3, rng, 900.0, 0.01);  // grains longer than the array
    EXPECT_EQ(tiny.size(), 3u);
}

TEST(SfxSignalFunctions, cross_fade_joins_the_end_to_the_start) {
    // A ramp: after the fade the first sample is the one that followed the
    // new last sample in the original.
    Samples x(10000);
    // Neighbouring values differ, so an exact match tells which original sample ended up where.
    // The result has 8236 samples, starting with original 8236 and ending with original 8235.
    for (size_t i = 0; i < x.size(); ++i) x[i] = float(i) / 10000.0f;
    const Samples original = x;
    SfxSignal::cross_fade_loop(x);
    const size_t f = 1764;  // 0.08 s
    ASSERT_EQ(x.size(), original.size() - f);
    EXPECT_EQ(x.front(), original[original.size() - f]);
    EXPECT_EQ(x.back(), original[original.size() - f - 1]);
    EXPECT_FLOAT_EQ(x[f], original[f]);  // past the fade, untouched
}

TEST(SfxSignalFunctions, step_envelope_adds_a_weaker_second_hit_at_the_toe) {
    const Samples with_toe = SfxSignal::step_env(4410, 0.005, 2.0, 0.1);
    const Samples without = SfxSignal::step_env(4410, 0.005, 2.0, 0.0);
    // Half of the 4410 samples; up to here both envelopes must agree exactly.
    const size_t toe = 2205;
    for (size_t i = 0; i < toe; ++i) ASSERT_EQ(with_toe[i], without[i]);
    EXPECT_GT(with_toe[toe + 200], without[toe + 200]);
    EXPECT_FLOAT_EQ(without[0], 0.0f);
}

TEST(SfxSignalFunctions, band_pass_passes_its_centre_and_damps_far_tones) {
    auto tone = [](double hz) {
        Samples x(22050);
        for (size_t i = 0; i < x.size(); ++i) x[i] = float(std::sin(2.0 * M_PI * hz * double(i) / 22050.0));
        return x;
    };
    auto peak = [](const Samples& x) {
        // The first half second is skipped to let the filter's start-up response die away, so only
        // the steady level counts.
        double m = 0.0;
        for (size_t i = x.size() / 2; i < x.size(); ++i) m = std::max(m, double(std::fabs(x[i])));
        return m;
    };
    const double centre = peak(SfxSignal::bp(tone(1000.0), 1000.0, 5.0));
    const double far = peak(SfxSignal::bp(tone(6000.0), 1000.0, 5.0));
    EXPECT_GT(centre, 5.0 * far);
}
