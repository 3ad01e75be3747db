/*
 * Checks the numbers that decide how loud a sound is and from which side it is heard. Bus volumes
 * add up in dB on the way to Master, distance lowers the level, and the listener turns world
 * points into its own frame. The last two are tested from tables, where each row holds the input
 * and the wanted result.
 */
#include "engine/audio/audio_buses.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_math.h"

using engine::AudioBuses;

TEST(AudioBuses, master_always_exists_and_others_send_to_it) {
    AudioBuses buses;
    EXPECT_EQ(buses.find("Master"), 0);
    EXPECT_EQ(buses.find("Music"), -1);
    const int music = buses.add("Music");
    EXPECT_EQ(buses.add("Music"), music);  // made once
    buses.set_volume_db(0, -6.0);
    buses.set_volume_db(music, -6.0);
    // Volumes in dB add where gains multiply: -6 on Music and -6 on Master make -12.
    EXPECT_NEAR(buses.gain("Music"), engine::db_to_linear(-12.0), 1e-12);
    EXPECT_NEAR(buses.gain("Master"), engine::db_to_linear(-6.0), 1e-12);
    EXPECT_NEAR(buses.gain("NoSuchBus"), engine::db_to_linear(-6.0), 1e-12);  // plays on Master
    // Muting anywhere on the road silences; unmuting restores the gain.
    buses.set_mute(0, true);
    EXPECT_EQ(buses.gain("Music"), 0.0);
    buses.set_mute(0, false);
    buses.set_mute(music, true);
    EXPECT_EQ(buses.gain("Music"), 0.0);
    EXPECT_GT(buses.gain("Master"), 0.0);
    // Out-of-range indexes are ignored.
    buses.set_volume_db(7, 3.0);
    buses.set_mute(-1, true);
    // Still Master and Music: neither the second add nor the lookup of an unknown name made a bus.
    EXPECT_EQ(buses.count(), 2);
}

TEST(AudioMath, positional_level_falls_6_db_per_doubling_and_stops_at_the_range) {
    struct Case {
        double distance, unit, volume_db, max_db, max_distance, want_db;
    };
    // The level is volume_db - 20 * log10(distance / unit), held at max_db. At 36 with unit 9 that
    // is -3 - 12.04 = -15.04; at 1 it would be +19.08, so the cap of 6 applies.
    const Case cases[] = {
        {9.0, 9.0, 0.0, 6.0, 40.0, 0.0},
        {18.0, 9.0, 0.0, 6.0, 40.0, -6.0206},
        {36.0, 9.0, -3.0, 6.0, 40.0, -15.0412},
        {1.0, 9.0, 0.0, 6.0, 40.0, 6.0},   // capped close to the source
        {0.0, 9.0, 0.0, 6.0, 40.0, 6.0},   // at the source
        {100.0, 10.0, 0.0, 3.0, 0.0, -20.0},  // no range limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        const double g = engine::positional_gain(c.distance, c.unit, c.volume_db, c.max_db, c.max_distance);
        EXPECT_NEAR(engine::linear_to_db(g), c.want_db, 1e-3);
    }
    // Past the range the gain is exactly 0, which has no finite dB value for the table.
    EXPECT_EQ(engine::positional_gain(41.0, 9.0, 0.0, 6.0, 40.0), 0.0);
}

TEST(AudioListener, local_frame_follows_forward_and_up) {
    struct Case {
        const char* name;
        glm::dvec3 forward, up, point, want;
    };
    // In the local frame x is right, y is up and -z is ahead. Right is forward × up: (0, 0, -1) ×
    // (1, 0, 0) = (0, -1, 0), so a point at +y gets a negative x.
    const Case cases[] = {
        {"default: +x is right", {0, 0, -1}, {0, 1, 0}, {5, 0, 0}, {5, 0, 0}},
        {"default: ahead is -z", {0, 0, -1}, {0, 1, 0}, {0, 0, -3}, {0, 0, -3}},
        {"up +x, facing -z: +y is on the left", {0, 0, -1}, {1, 0, 0}, {0, 2, 0}, {-2, 0, 0}},
        {"up +x, facing -z: +x is up", {0, 0, -1}, {1, 0, 0}, {4, 0, 0}, {0, 4, 0}},
        {"unnormalised and skewed up", {0, 0, -2}, {0.3, 5, 0}, {0, 0, -1}, {0, 0, -1}},
        {"up along forward falls back", {0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::AudioListener l;
        // An origin far from zero shows whether to_local takes the position off before it rotates.
        l.position = {100, 200, 300};
        l.forward = c.forward;
        l.up = c.up;
        const glm::dvec3 got = l.to_local(l.position + c.point);
        EXPECT_NEAR(got.x, c.want.x, 1e-9);
        EXPECT_NEAR(got.y, c.want.y, 1e-9);
        EXPECT_NEAR(got.z, c.want.z, 1e-9);
    }
}
