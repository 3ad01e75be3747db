#include "net/voice_relay.h"

#include <gtest/gtest.h>

namespace {

using Place = VoiceRelay::Place;

}  // namespace

TEST(VoiceRelay, relays_within_forty_metres_on_the_speakers_planet_only) {
    const glm::dvec3 at(0.0, 3000.0, 0.0);
    const std::vector<Place> roster = {
        {1, at, 0},
        {2, at + glm::dvec3(40.0, 0.0, 0.0), 0},   // exactly at range
        {3, at + glm::dvec3(0.0, 0.0, 40.5), 0},   // just beyond
        {4, at + glm::dvec3(1.0, 0.0, 0.0), 2},    // near, but on another planet
        {5, at + glm::dvec3(2.0, 0.0, 0.0), std::nullopt},  // never sent a state
        {6, at + glm::dvec3(-3.0, 0.0, 0.0), 0},
    };
    VoiceRelay relay;
    EXPECT_EQ(relay.route(1, 480, roster, 10.0), (std::vector<int>{2, 6}));
    // The speaker never hears itself; a speaker without a state is heard by nobody.
    EXPECT_TRUE(relay.route(5, 480, roster, 10.0).empty());
    EXPECT_TRUE(relay.route(9, 480, roster, 10.0).empty());  // not on the roster
}

TEST(VoiceRelay, packet_sizes_outside_one_to_two_thousand_bytes_are_dropped) {
    const std::vector<Place> roster = {{1, glm::dvec3(0.0), 0}, {2, glm::dvec3(1.0, 0.0, 0.0), 0}};
    struct Case {
        size_t bytes;
        bool relayed;
    };
    const Case cases[] = {{0, false}, {1, true}, {2000, true}, {2001, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        VoiceRelay relay;
        EXPECT_EQ(relay.route(1, c.bytes, roster, 0.0).empty(), !c.relayed);
    }
}

TEST(VoiceRelay, each_speaker_is_held_to_its_byte_budget_per_second) {
    const std::vector<Place> roster = {
        {1, glm::dvec3(0.0), 0}, {2, glm::dvec3(1.0, 0.0, 0.0), 0}, {3, glm::dvec3(2.0, 0.0, 0.0), 0}};
    VoiceRelay relay;
    // A talking client: 480 bytes every 0.06 s is well inside the budget.
    int relayed = 0;
    for (int k = 0; k < 100; ++k) relayed += !relay.route(1, 480, roster, 5.0 + k * 0.06).empty();
    EXPECT_EQ(relayed, 100);
    // A flood: 2000-byte packets within one second stop at the budget.
    VoiceRelay flood;
    int passed = 0;
    for (int k = 0; k < 50; ++k) passed += !flood.route(1, 2000, roster, 20.0 + k * 0.01).empty();
    EXPECT_EQ(passed, int(VoiceRelay::BYTES_PER_SECOND / 2000));
    // Other speakers keep their own budgets, and the next second starts afresh.
    EXPECT_FALSE(flood.route(2, 2000, roster, 20.6).empty());
    EXPECT_FALSE(flood.route(1, 2000, roster, 21.0).empty());
    // Tiny packets are held to a count: relaying each costs the server alike.
    VoiceRelay tiny;
    int small = 0;
    for (int k = 0; k < 200; ++k) small += !tiny.route(1, 1, roster, 30.0 + k * 0.001).empty();
    EXPECT_EQ(small, int(VoiceRelay::PACKETS_PER_SECOND));
}
