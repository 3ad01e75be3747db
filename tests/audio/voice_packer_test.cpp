/*
 * Checks how interleaved stereo float frames become 8 kHz one-byte voice samples. A packer keeps
 * its read position between calls, so the rate cases feed one instance many times and compare the
 * summed output with the time fed in. The other cases check the level that pack returns and how
 * split cuts a long run of bytes.
 */
#include "audio/voice_packer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Two floats per frame, one for each channel; pack is given the frame count, not the float count.
std::vector<float> constant_frames(int frames, float value) { return std::vector<float>(size_t(frames) * 2, value); }

}  // namespace

TEST(VoicePacker, packets_at_44k_carry_480_or_481_bytes_and_8000_a_second) {
    VoicePacker packer(44100);
    EXPECT_DOUBLE_EQ(packer.step(), 5.5125);
    const std::vector<float> frames = constant_frames(2646, 0.0f);  // 0.06 s
    size_t total = 0;
    for (int k = 0; k < 500; ++k) {  // 30 s
        std::vector<uint8_t> out;
        packer.pack(frames.data(), 2646, 3.0, out);
        ASSERT_TRUE(out.size() == 480 || out.size() == 481) << out.size();
        total += out.size();
    }
    // 2646 / 5.5125 is 480, so 500 calls owe 240000 bytes. One call may give a byte more, but the
    // sum must not drift.
    EXPECT_EQ(total, 30u * 8000u);

    // Uneven packets (frames stretched to a frame rate) still add up exactly.
    VoicePacker uneven(44100);
    size_t bytes = 0;
    int64_t fed = 0;
    for (int k = 0; fed < 44100 * 10; ++k) {
        // 2940 frames make 533.33 bytes. If that fraction were dropped at each call, ten seconds
        // would come out some 18 bytes short, far outside the tolerance of 1.
        const int n = (k % 3 == 0) ? 2940 : 2646;
        std::vector<float> f = constant_frames(n, 0.0f);
        std::vector<uint8_t> out;
        uneven.pack(f.data(), n, 1.0, out);
        bytes += out.size();
        fed += n;
    }
    EXPECT_NEAR(double(bytes), double(fed) / 5.5125, 1.0);

    VoicePacker at48(48000);
    std::vector<uint8_t> out;
    const std::vector<float> f48 = constant_frames(2880, 0.0f);
    at48.pack(f48.data(), 2880, 1.0, out);
    EXPECT_EQ(out.size(), 480u);
}

TEST(VoicePacker, silence_is_zero_full_scale_clips_softly_and_level_is_the_peak_times_gain) {
    VoicePacker packer(48000);
    std::vector<uint8_t> out;
    std::vector<float> silent = constant_frames(600, 0.0f);
    EXPECT_EQ(packer.pack(silent.data(), 600, 3.0, out), 0.0);
    for (uint8_t b : out) ASSERT_EQ(b, 0);

    out.clear();
    std::vector<float> full = constant_frames(600, 1.0f);
    // The level is measured before the soft clip: peak 1.0 times gain 3 returns 3.0, though the
    // encoded sample stays below 1.
    EXPECT_DOUBLE_EQ(packer.pack(full.data(), 600, 3.0, out), 3.0);
    for (uint8_t b : out) ASSERT_EQ(b, 127);  // tanh(3) = 0.995
    out.clear();
    std::vector<float> low = constant_frames(600, -1.0f);
    packer.pack(low.data(), 600, 3.0, out);
    for (uint8_t b : out) ASSERT_EQ(b, 255);

    // Only the mono mix counts: opposite channels cancel.
    std::vector<float> wide(1200);
    for (size_t i = 0; i < wide.size(); ++i) wide[i] = (i % 2) ? -0.8f : 0.8f;
    out.clear();
    EXPECT_DOUBLE_EQ(packer.pack(wide.data(), 600, 3.0, out), 0.0);
}

TEST(VoicePacker, split_cuts_a_stall_into_packets_of_at_most_the_limit) {
    const std::vector<uint8_t> bytes(4500, 7);
    const auto parts = VoicePacker::split(bytes, 2000);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].size(), 2000u);
    EXPECT_EQ(parts[1].size(), 2000u);
    EXPECT_EQ(parts[2].size(), 500u);
    EXPECT_TRUE(VoicePacker::split({}, 2000).empty());
    EXPECT_EQ(VoicePacker::split(std::vector<uint8_t>(2000, 1), 2000).size(), 1u);
}
