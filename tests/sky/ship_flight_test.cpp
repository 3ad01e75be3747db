// A whole flight from Терра to Арида by the autopilot, with a passenger
// standing on the lower deck: lift-off, cruise, capture by the second
// planet, descent onto its landing spot and touchdown, all in the scene tree
// at the physics rate over flat ground of the planets' radius.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "ship_fixture.h"

TEST(ShipFlight, terra_to_arida_ends_in_touchdown_with_the_passenger_inside) {
    ShipScene f;
    Ship* s = f.ship_at();
    f.board(*s);
    f.sys->selected = 1;
    ASSERT_EQ(f.sys->target_index(), 1);
    s->launch();
    ASSERT_EQ(s->phase, Ship::PHASE_ASCENT);
    bool cruised = false, captured = false;
    double top_speed = 0.0;
    const int max_steps = 60 * 60 * 10;  // ten simulated minutes
    int n = 0;
    for (; n < max_steps; ++n) {
        f.s.frame();
        cruised = cruised || s->phase == Ship::PHASE_CRUISE;
        captured = captured || f.sys->active == 1;
        top_speed = std::max(top_speed, glm::length(s->velocity));
        if (f.sys->active == 1 && s->phase == Ship::PHASE_IDLE) break;
        ASSERT_TRUE(ShipFrame::is_near(f.rider_local(*s))) << "lost the passenger at step " << n << " phase " << s->phase << " alt " << s->altitude()
            << " planet " << f.sys->active << " local " << f.rider_local(*s).x << " " << f.rider_local(*s).y << " "
            << f.rider_local(*s).z;
    }
    ASSERT_LT(n, max_steps) << "no touchdown; phase " << s->phase << " at " << s->altitude() << " m";
    EXPECT_TRUE(cruised);
    EXPECT_TRUE(captured);
    EXPECT_EQ(f.world().planet_name(), "Арида");
    EXPECT_NEAR(top_speed, ShipAutopilot::AP_CRUISE, 60.0);
    EXPECT_TRUE(s->landed);
    EXPECT_EQ(s->status_note, "посадка выполнена");
    // On the flat ground, or on the terrain streamed in around the ship.
    EXPECT_GE(glm::length(s->pos()), 3000.0 + ShipAutopilot::BASE_LIFT - 1e-6);
    EXPECT_LT(glm::length(s->pos()), 3100.0);
    EXPECT_TRUE(ShipFrame::is_inside(f.rider_local(*s)));
    EXPECT_EQ(f.rider->aboard, s);
    // The old planet was stored, the spot on the new one remembered.
    EXPECT_EQ(f.world().planet_store.count(0), 1u);
    EXPECT_EQ(s->spots.count(1), 1u);
    for (int k = 0; k < 10; ++k) f.s.frame();
    EXPECT_TRUE(s->door_open());
}
