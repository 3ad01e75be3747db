// Speech leaves at the codec's rate on any frame pattern: 480-byte chunks
// every 0.06 s, 8000 ± 480 bytes in every 10 s window, and at most 60 s wait.
#include <gtest/gtest.h>

#include <vector>

#include "bot/voice_pacer.h"

TEST(VoicePacer, holds_the_codec_rate_over_every_ten_second_window_on_uneven_frames) {
    // Frame gaps of a busy bot: steady, slow, a stall and tiny steps.
    const double gaps[] = {1.0 / 60, 1.0 / 30, 0.1, 0.005, 1.0 / 60, 0.25, 0.02, 1.0 / 60};
    VoicePacer pacer;
    pacer.add(std::vector<uint8_t>(size_t(VoicePacer::RATE) * 40, 7));
    struct Sent {
        double t;
        size_t n;
    };
    std::vector<Sent> sent;
    double t = 0.0;
    for (size_t k = 0; pacer.speaking(); ++k) {
        const double dt = gaps[k % std::size(gaps)];
        t += dt;
        for (const auto& chunk : pacer.tick(dt)) {
            ASSERT_LE(chunk.size(), VoicePacer::CHUNK);
            sent.push_back({t, chunk.size()});
        }
        ASSERT_LT(t, 60.0) << "speech never ended";
    }
    size_t total = 0;
    for (const Sent& s : sent) total += s.n;
    EXPECT_EQ(total, size_t(VoicePacer::RATE) * 40);
    EXPECT_NEAR(t, 40.0, 0.5);
    // Every 10 s window starting at a send, while speech lasts.
    for (size_t a = 0; a < sent.size() && sent[a].t + 10.0 <= sent.back().t; ++a) {
        size_t in = 0;
        for (size_t b = a; b < sent.size() && sent[b].t < sent[a].t + 10.0; ++b) in += sent[b].n;
        ASSERT_NEAR(double(in), 80000.0, 4800.0) << "window at " << sent[a].t;
    }
}

TEST(VoicePacer, waits_at_most_sixty_seconds_and_starts_new_speech_at_once) {
    VoicePacer pacer;
    pacer.add(std::vector<uint8_t>(50u << 20, 1));
    EXPECT_EQ(pacer.waiting(), VoicePacer::MAX_SPEECH);
    pacer.add(std::vector<uint8_t>(1000, 1));
    EXPECT_EQ(pacer.waiting(), VoicePacer::MAX_SPEECH);
    pacer.clear();
    // After silence the first chunk leaves on the next frame, not a gap later.
    EXPECT_TRUE(pacer.tick(1.0).empty());
    pacer.add(std::vector<uint8_t>(1000, 1));
    const auto first = pacer.tick(0.001);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].size(), VoicePacer::CHUNK);
}
