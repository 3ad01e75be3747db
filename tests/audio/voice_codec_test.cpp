#include "audio/voice_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>


TEST(VoiceCodec, worked_values_encode_and_decode) {
    struct Case {
        double sample;
        int byte;
    };
    const Case encodes[] = {{0.5, 111}, {-0.5, 239}, {0.1, 75}, {0.01, 29}, {0.001, 5},
                            {0.0, 0},   {1.0, 127},  {-1.0, 255}, {3.0, 127}, {-7.0, 255}};
    for (const Case& c : encodes) {
        SCOPED_TRACE(c.sample);
        EXPECT_EQ(int(VoiceCodec::encode(c.sample)), c.byte);
    }
    // A negative sample too small for code 1 keeps its sign bit.
    EXPECT_EQ(int(VoiceCodec::encode(-1e-6)), 128);

    struct Decoded {
        int byte;
        double value;
    };
    const Decoded decodes[] = {{111, 0.4953}, {0, 0.0}, {128, 0.0}, {127, 1.0}, {255, -1.0}};
    for (const Decoded& d : decodes) {
        SCOPED_TRACE(d.byte);
        EXPECT_NEAR(VoiceCodec::decode(uint8_t(d.byte)), d.value, 5e-5);
    }
}

TEST(VoiceCodec, table_search_matches_the_formula_across_the_range) {
    for (int k = -200000; k <= 200000; ++k) {
        const double s = k / 200000.0;
        const int m = VoiceCodec::magnitude_code(std::fabs(s));
        const int want = s < 0.0 ? m + 128 : m;
        ASSERT_EQ(int(VoiceCodec::encode(s)), want) << "sample " << s;
    }
    // The soft clip's shortcut agrees with tanh, far past full scale too.
    for (int k = -300000; k <= 300000; ++k) {
        const double x = k / 50000.0;
        ASSERT_EQ(int(VoiceCodec::encode_soft(x)), int(VoiceCodec::encode(std::tanh(x)))) << "x " << x;
    }
    // A round trip lands on the same code.
    for (int b = 0; b < 256; ++b) {
        if (b == 128) continue;  // -0 decodes to 0, which encodes as 0
        EXPECT_EQ(int(VoiceCodec::encode(VoiceCodec::decode(uint8_t(b)))), b);
    }
}
