// The recorded lines the game ships: one per key, decodable, as long as the
// speech, at one loudness.
#include <cmath>

#include <gtest/gtest.h>

#include "tutorial/tutorial_entry.h"
#include "tutorial/tutorial_lines.h"

TEST(TutorialVoice, every_line_has_a_recording_at_the_same_loudness) {
    double lo = 1e9, hi = -1e9;
    for (const TutorialLines::Line& l : TutorialLines::LINES) {
        const engine::PcmStreamPtr s = TutorialEntry::voice_stream(l.key);
        ASSERT_NE(s, nullptr) << l.key;
        EXPECT_EQ(s->channels(), 1) << l.key;
        // About as long as the subtitle stays up, never a stub or a runaway.
        EXPECT_GT(s->length_seconds(), 0.3) << l.key;
        EXPECT_LT(s->length_seconds(), 12.0) << l.key;
        double sum = 0.0, peak = 0.0;
        size_t n = 0;
        for (int16_t v : s->samples()) {
            const double a = std::abs(v / 32768.0);
            peak = std::max(peak, a);
            if (a > 0.0056) {  // above -45 dB: the voiced part
                sum += a * a;
                ++n;
            }
        }
        ASSERT_GT(n, 0u) << l.key;
        const double rms_db = 10.0 * std::log10(sum / double(n));
        lo = std::min(lo, rms_db);
        hi = std::max(hi, rms_db);
        EXPECT_LT(peak, 1.0) << l.key;
    }
    EXPECT_LT(hi - lo, 4.0);
    EXPECT_NEAR((hi + lo) / 2.0, -18.0, 3.0);
    EXPECT_EQ(TutorialEntry::voice_stream("no_such_line"), nullptr);
    EXPECT_EQ(TutorialEntry::voice_stream("../menu_offer"), nullptr);
}
