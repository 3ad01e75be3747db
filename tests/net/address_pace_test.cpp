/*
 * Feeds AddressPace a timed run of calls from two addresses, checks each verdict, then counts the
 * times still in the window.
 */
#include "net/address_pace.h"

#include <gtest/gtest.h>

// The window slides: each counted time frees its place a full window later.
TEST(AddressPace, the_window_slides_per_address) {
    AddressPace pace(3, 60.0);
    struct Step {
        const char* address;
        double t;
        bool allowed;
    };
    // Refused calls take no place: at 70.0 only 20.0 and 60.0 still count for "a".
    const Step steps[] = {
        {"a", 0.0, true},   {"a", 10.0, true}, {"a", 20.0, true}, {"a", 30.0, false}, {"b", 30.0, true},
        {"a", 59.9, false}, {"a", 60.0, true}, {"a", 61.0, false}, {"a", 70.0, true},  {"a", 200.0, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.address << " at " << s.t);
        EXPECT_EQ(pace.allow(s.address, s.t), s.allowed);
    }
    EXPECT_EQ(pace.count("a", 200.0), 1);
    EXPECT_EQ(pace.count("b", 200.0), 0);
}
