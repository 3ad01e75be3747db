/*
 * Checks how the hero finds and takes a ship's seat, using a fake ship that is both a scene node
 * and a PilotSeat. The search goes through a node's children, while sitting either asks the server
 * through a callback or enters the ship at once. The callbacks write into the test's local
 * variables, which show when the body, physics and held item change.
 */
#include "player/ship_seat.h"

#include <gtest/gtest.h>

#include "engine/scene/node.h"
#include "sky/pilot_seat.h"

namespace {
struct FakeShip final : engine::Node, PilotSeat {
    FakeShip(glm::dvec3 seat, int64_t id = 0) : engine::Node("Ship"), seat(seat), id(id) {}
    glm::dvec3 seat;
    int64_t id;
    bool pilot = false;
    int entered = 0;
    glm::dvec3 seat_global() const override { return seat; }
    bool piloted() const override { return pilot; }
    int64_t seat_net_id() const override { return id; }
    bool driven_here() const override { return false; }
    // Marks the seat as taken and counts the entry, so a test can tell asking for a seat from
    // sitting in it.
    void enter(engine::Node&) override {
        pilot = true;
        ++entered;
    }
    void pilot_command(std::string_view) override {}
};
}  // namespace

TEST(ShipSeat, reach_is_1_6_m_and_a_piloted_ship_is_never_offered) {
    engine::Node world("World");
    // At 1.7 m this ship is just out of reach. It stays in the world, so the later lookups must
    // pass over it as well.
    auto* far = world.make_child<FakeShip>(glm::dvec3(1.7, 0.0, 0.0));
    EXPECT_EQ(ShipSeat::in_reach(world.children(), glm::dvec3(0.0)), nullptr);
    auto* near = world.make_child<FakeShip>(glm::dvec3(0.0, 1.5, 0.0));
    EXPECT_EQ(ShipSeat::in_reach(world.children(), glm::dvec3(0.0)), near);
    near->pilot = true;
    EXPECT_EQ(ShipSeat::in_reach(world.children(), glm::dvec3(0.0)), nullptr);
    (void)far;
}

TEST(ShipSeat, online_a_mirrored_seat_is_asked_for_and_standing_up_rebuilds_the_view) {
    engine::Node hero("Player");
    int asked = 0, rebuilt = 0, physics_off = 0;
    // Captured by reference, so flipping is_online further down changes what the same ShipSeat
    // sees.
    bool shown = true, is_online = true;
    ShipSeat seat({.body_shown = [&](bool on) { shown = on; },
                   .physics = [&](bool on) { physics_off += on ? 0 : 1; },
                   .rebuild_held = [&] { ++rebuilt; },
                   .ask_seat = [&](int64_t) { ++asked; },
                   .online = [&] { return is_online; }});
    FakeShip mirrored(glm::dvec3(0.0), 42);
    // Online with a net id of 42, sit only sends the request; the ship's enter must not run yet.
    seat.sit(mirrored, hero);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(seat.in_ship()) << "the hero stands until the server answers";
    EXPECT_EQ(mirrored.entered, 0);

    // The server's grant comes through enter.
    seat.enter(mirrored, hero);
    EXPECT_TRUE(seat.in_ship());
    EXPECT_FALSE(shown);
    EXPECT_EQ(physics_off, 1);
    EXPECT_EQ(mirrored.entered, 1);
    seat.leave();
    EXPECT_FALSE(seat.in_ship());
    EXPECT_TRUE(shown);
    EXPECT_EQ(rebuilt, 1);

    // Offline, or the hero's own ship: seated at once.
    is_online = false;
    FakeShip own(glm::dvec3(0.0));
    // The count of requests stays at 1 from before, which shows that this seat was taken without
    // asking.
    seat.sit(own, hero);
    EXPECT_TRUE(seat.in_ship());
    EXPECT_EQ(asked, 1);
}
