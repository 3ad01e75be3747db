#include <gtest/gtest.h>

#include "engine/audio/audio_output.h"
#include "engine/audio/fake_capture.h"
#include "engine/audio/generator_stream.h"
#include "engine/audio/openal_capture.h"

using namespace engine;

TEST(FakeCapture, makes_frames_with_the_clock_and_keeps_half_a_second) {
    FakeCapture cap(48000, [](int64_t n) { return FakeCapture::Frame{float(n), -float(n)}; });
    cap.advance(0.1);
    EXPECT_EQ(cap.frames_waiting(), 0);  // nothing before it starts
    ASSERT_TRUE(cap.start());
    // Fractions of a frame are owed, not lost: a third of 1000 frames at a time.
    for (int i = 0; i < 3; ++i) cap.advance(1.0 / 144.0);
    cap.advance(1.0 / 96000.0);  // whatever the sum rounded away
    EXPECT_EQ(cap.frames_waiting(), 1000);
    std::vector<float> out;
    EXPECT_EQ(cap.take_frames(out), 1000);
    ASSERT_EQ(out.size(), 2000u);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[1998], 999.0f);
    EXPECT_EQ(out[1999], -999.0f);
    EXPECT_EQ(cap.frames_waiting(), 0);
    // A stall overwrites the oldest frames: the newest half second stays.
    cap.advance(2.0);
    EXPECT_EQ(cap.frames_waiting(), 24000);
    out.clear();
    cap.take_frames(out);
    EXPECT_EQ(out[0], float(1000 + 96000 - 24000));
    cap.set_refuse(true);
    cap.stop();
    EXPECT_FALSE(cap.start());
}

TEST(Capture, no_microphone_is_a_refused_start_not_a_failure) {
    // The test machine has no capture device (and the null backend has none).
    OpenAlCapture mic(44100);
    if (mic.start()) GTEST_SKIP() << "this machine has a microphone";
    EXPECT_FALSE(mic.running());
    std::vector<float> out;
    EXPECT_EQ(mic.take_frames(out), 0);
    mic.clear();
    EXPECT_FALSE(open_capture_input(CaptureKind::NONE, 44100)->start());
    EXPECT_EQ(open_capture_input(CaptureKind::SYNTHETIC, 22050)->rate(), 22050);
}

TEST(GeneratorStream, push_frames_stores_what_fits_and_drops_the_rest) {
    GeneratorStream g(8000, 0.01);  // 80 frames
    std::vector<float> in(2 * 100);
    for (int i = 0; i < 100; ++i) in[size_t(i) * 2] = float(i);
    EXPECT_EQ(g.push_frames(in.data(), 50), 50);
    std::vector<float> out(2 * 30);
    EXPECT_EQ(g.pop_frames(out.data(), 30), 30);
    // Wraps around the ring.
    EXPECT_EQ(g.push_frames(in.data() + 100, 50), 50);
    EXPECT_EQ(g.push_frames(in.data(), 10), 10);
    EXPECT_EQ(g.frames_available(), 0);
    EXPECT_EQ(g.push_frames(in.data(), 5), 0);
    std::vector<float> all(2 * 80);
    EXPECT_EQ(g.pop_frames(all.data(), 80), 80);
    EXPECT_EQ(all[0], 30.0f);
    EXPECT_EQ(all[2 * 19], 49.0f);
    EXPECT_EQ(all[2 * 20], 50.0f);
    EXPECT_EQ(all[2 * 69], 99.0f);
    EXPECT_EQ(all[2 * 70], 0.0f);
}
