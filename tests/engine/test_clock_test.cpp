// The test clock's scale: only a plain number from 1 to 4 speeds the game up.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/test_clock.h"

TEST(TestClock, only_a_plain_number_from_one_to_four_scales_the_clock) {
    const struct {
        const char* value;  // nullptr: unset
        double scale;
    } cases[] = {
        {nullptr, 1.0}, {"", 1.0}, {"2", 2.0}, {"1.5", 1.5}, {"4", 4.0},
        {"0.5", 1.0},   {"0", 1.0}, {"-2", 1.0}, {"9", 1.0}, {"2x", 1.0}, {"nan", 1.0}, {"inf", 1.0},
    };
    for (const auto& c : cases) {
        if (c.value) ::setenv("LUMIVARDEN_TEST_CLOCK", c.value, 1);
        else ::unsetenv("LUMIVARDEN_TEST_CLOCK");
        EXPECT_EQ(engine::test_clock_scale(), c.scale) << (c.value ? c.value : "(unset)");
    }
    ::unsetenv("LUMIVARDEN_TEST_CLOCK");
}
