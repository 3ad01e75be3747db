// The torch beam, the kerosene lamp's switch and the water ambience.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "player/kerosene_lamp.h"
#include "player/torch_beam.h"
#include "player/water_ambience.h"

TEST(TorchBeam, widens_near_walls_keeps_its_mode_in_the_band_and_narrows_in_the_open) {
    struct Case {
        double wall_m;
        double start, want;
    };
    const Case cases[] = {
        {5.0, 1.0, 0.0},   // a wall at 5 m: wide
        {8.0, 1.0, 1.0},   // in the band: stays narrow
        {8.0, 0.0, 0.0},   // in the band: stays wide
        {10.0, 0.0, 1.0},  // open: narrow
        {std::numeric_limits<double>::infinity(), 0.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wall_m << " m from " << c.start);
        TorchBeam beam;
        beam.reset_far();
        if (c.start == 0.0)  // start wide: a wall close by first
            for (int k = 0; k < 60; ++k) beam.update(1.0 / 60.0, [] { return 1.0; });
        ASSERT_NEAR(beam.far(), c.start, 0.001);
        double t = 0.0;
        for (; t < 2.0 && std::abs(beam.far() - c.want) >= 0.001; t += 1.0 / 60.0)
            beam.update(1.0 / 60.0, [&] { return c.wall_m; });
        for (int k = 0; k < 60; ++k) beam.update(1.0 / 60.0, [&] { return c.wall_m; });
        EXPECT_NEAR(beam.far(), c.want, 0.001) << "it stops within 0.001 of the wanted mode";
        // A fresh beam probes at once: the full change then takes 0.4 s.
        if (c.start == 1.0 && c.want == 0.0) {
            EXPECT_NEAR(t, 0.4, 0.02);
        }
    }
    EXPECT_DOUBLE_EQ(TorchBeam::look(0.0).angle_degrees, 58.0);
    EXPECT_DOUBLE_EQ(TorchBeam::look(1.0).range, 42.0);
    EXPECT_DOUBLE_EQ(TorchBeam::look(0.5).energy, 3.8);
}

TEST(KeroseneLamp, lights_in_hand_and_keeps_the_keys_choice) {
    KeroseneLamp lamp;
    // Taking it in hand lights it; putting it away puts it out.
    EXPECT_TRUE(lamp.auto_light(true, true));
    EXPECT_TRUE(lamp.on);
    EXPECT_TRUE(lamp.auto_light(false, true));
    EXPECT_FALSE(lamp.on);
    // Lit with the key and put away: it burns on.
    EXPECT_EQ(lamp.toggle(true), "Лампа: горит");
    EXPECT_FALSE(lamp.auto_light(true, true));
    EXPECT_FALSE(lamp.auto_light(false, true));
    EXPECT_TRUE(lamp.on);
    // Put out with the key while holding it: out until put away and taken again.
    lamp.auto_light(true, true);
    EXPECT_EQ(lamp.toggle(true), "Лампа: погашена");
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(lamp.auto_light(true, true));
    EXPECT_FALSE(lamp.on);
    lamp.auto_light(false, true);
    EXPECT_TRUE(lamp.auto_light(true, true));
    EXPECT_TRUE(lamp.on);
    EXPECT_EQ(KeroseneLamp().toggle(false), KeroseneLamp::TEXT_NO_LAMP);
    EXPECT_NEAR(KeroseneLamp::energy_at(1000.0 * M_PI / 8.0), 3.5, 1e-9);
}

TEST(WaterAmbience, counts_27_points_and_is_louder_with_more_water) {
    const glm::dvec3 pos(0.0, 500.0, 0.0), fwd(0.0, 0.0, -1.0), up(0.0, 1.0, 0.0);
    EXPECT_EQ(WaterAmbience::count(pos, fwd, up, [](const glm::dvec3&) { return true; }), 27);
    EXPECT_EQ(WaterAmbience::count(pos, fwd, up, [](const glm::dvec3& p) { return p.y < 500.0; }), 9);
    // 3 m ahead and a metre down only.
    EXPECT_EQ(WaterAmbience::count(pos, fwd, up,
                                   [](const glm::dvec3& p) { return p.z < -2.0 && p.y < 500.0 && p.x == 0.0; }),
              1);
    EXPECT_DOUBLE_EQ(WaterAmbience::volume_db(27), -6.0);  // standing in a lake
    EXPECT_DOUBLE_EQ(WaterAmbience::volume_db(12), -6.0);
    EXPECT_DOUBLE_EQ(WaterAmbience::volume_db(1), -24.0 + 18.0 / 12.0);

    WaterAmbience w;
    int counts = 0;
    for (int k = 0; k < 60; ++k)
        counts += w.update(1.0 / 60.0, pos, fwd, up, [](const glm::dvec3&) { return false; }).has_value();
    EXPECT_EQ(counts, 2) << "every 0.5 s";
}
