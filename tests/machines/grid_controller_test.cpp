// The controller prop in the World: its passes, the consumers' freshness,
// the charge report online and the turbine's rotor.
#include "machines/grid_controller.h"

#include <gtest/gtest.h>

#include "engine/render/label_3d.h"
#include "machine_fixture.h"
#include "machines/wind_turbine.h"
#include "props/fake_prop_sky.h"

TEST(GridController, powers_a_lamp_each_second_and_the_lamp_goes_dark_3_5_s_after_the_last_pass) {
    MachineScene s;
    PlacedProp* ctl = s.make_at(ItemIds::CONTROLLER);
    s.make(ItemIds::SOLAR_PANEL, PropScene::cell_at(1, 0, 0));
    PlacedProp* lamp = s.make(ItemIds::ELECTRIC_LAMP, PropScene::cell_at(0, 1, 0), glm::normalize(ctl->position));
    double sun = 1.0, clock = 0.0;  // full sun
    s.services.sky = std::make_unique<FakePropSky>(sun, clock);
    // Long enough for at least one of the controller's passes, which come once a second.
    s.run(1.2);
    EXPECT_TRUE(lamp->powered);
    EXPECT_EQ(ctl->panels_linked, 1);
    auto* m = ctl->machine_as<GridController>();
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->display(), nullptr);
    // Only the start of the text is compared: one linked panel giving 40 W in full sun.
    EXPECT_EQ(m->display()->text.rfind("СОЛНЦЕ  1 пан  40 Вт", 0), 0u);
    // The controller goes: the lamp keeps its power for 3.5 s, then loses it.
    ctl->queue_free();
    // At most 1 s old when the controller goes, the pass is at most 3.3 s old here, under the 3.5
    // s limit. After 1.5 s more it is at least 3.8 s old and the lamp must be dark.
    s.run(2.3);  // the last pass came less than a second before
    EXPECT_TRUE(lamp->powered);
    s.run(1.5);
    EXPECT_FALSE(lamp->powered);
}

TEST(GridController, reports_its_charge_online_at_most_every_20_seconds) {
    MachineScene s;
    s.go_online();
    PlacedProp* ctl = s.make_at(ItemIds::CONTROLLER);
    ctl->net_id = 90;
    s.make(ItemIds::SOLAR_PANEL, PropScene::cell_at(1, 0, 0));
    s.make(ItemIds::BATTERY, PropScene::cell_at(-1, 0, 0));
    double sun = 1.0, clock = 0.0;  // full sun
    s.services.sky = std::make_unique<FakePropSky>(sun, clock);
    s.run(1.1);
    ASSERT_EQ(s.sent_with("chg").size(), 1u) << "the first pass reports at once";
    s.run(10.0);
    EXPECT_EQ(s.sent_with("chg").size(), 1u);
    // Brings the total to 21.6 s, just over 20 s after the first report, so exactly one more is
    // due.
    s.run(10.5);
    EXPECT_EQ(s.sent_with("chg").size(), 2u);
    ctl->apply_net_state("chg", -40);
    EXPECT_EQ(ctl->stored_charge, 0.0) << "a negative charge from a peer counts as empty";
}

TEST(WindTurbine, turns_faster_in_a_storm_and_not_at_all_far_from_the_camera) {
    struct Case {
        double storm, camera_m, rate;
    };
    for (const Case c : {Case{0.0, 10.0, 2.4}, Case{1.0, 10.0, 4.8}, Case{1.0, 100.0, 0.0}}) {
        // The sums 10, 11 and 101 differ, so a failure names its case.
        SCOPED_TRACE(c.camera_m + c.storm);
        MachineScene s;
        s.services.resource_dir = LV_SOURCE_DIR "/assets";
        s.links.storm_amount = c.storm;
        PlacedProp* t = s.make_at(ItemIds::WIND_TURBINE);
        // Measured from the turbine along its up, so it can only be set once the turbine stands.
        s.links.camera = t->position + glm::normalize(t->position) * c.camera_m;
        auto* m = t->machine_as<WindTurbine>();
        ASSERT_NE(m, nullptr);
        ASSERT_NE(m->rotor(), nullptr);
        s.run(1.0);
        // After one second the angle turned equals the rate: a full storm doubles 2.4 to 4.8, and
        // at 100 m the rotor rests.
        EXPECT_NEAR(m->turned(), c.rate, 0.01);
    }
}
