#include "bot/bot_frame_trace.h"

#include <gtest/gtest.h>

// A long frame is logged with its nested sections, longest first and each
// path's time summed over the frame; a short frame logs nothing; the next
// frame starts afresh; without a limit nothing is timed at all.
TEST(BotFrameTrace, a_long_frame_names_its_nested_sections_longest_first_and_a_short_one_nothing) {
    double now = 0.0;
    int reads = 0;
    BotFrameTrace trace(100.0, [&] {
        ++reads;
        return now;
    });
    {
        BotFrameTrace::Scope bot(trace, "bot");
        {
            BotFrameTrace::Scope walk(trace, "walk");
            for (int k = 0; k < 2; ++k) {
                BotFrameTrace::Scope path(trace, "path");
                now += 60.0;
            }
        }
        BotFrameTrace::Scope decide(trace, "decide");
        now += 5.0;
    }
    EXPECT_EQ(trace.end_frame(125.0, "дерево 130"),
              "долгий кадр 125 мс (дерево 130): bot 125.0; bot>walk 120.0; bot>walk>path 120.0; bot>decide 5.0;");
    {
        BotFrameTrace::Scope bot(trace, "bot");
        now += 10.0;
    }
    EXPECT_EQ(trace.end_frame(99.0), "");
    EXPECT_EQ(trace.end_frame(100.0), "долгий кадр 100 мс:");

    BotFrameTrace off(0.0, [&] {
        ++reads;
        return now;
    });
    const int before = reads;
    { BotFrameTrace::Scope bot(off, "bot"); }
    EXPECT_FALSE(off.on());
    EXPECT_EQ(off.end_frame(1.0e6), "");
    EXPECT_EQ(reads, before);
}
