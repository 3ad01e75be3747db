/*
 * Checks how a ship state row, sent as a flat list of numbers, is parsed, and how World turns
 * accepted rows into ship nodes that are built, moved and released. World talks to a fake ship
 * subsystem that makes real nodes but otherwise only records calls, and whose flags steer World's
 * choices. The second test takes one ship through its whole life, so each step relies on the state
 * left by the step before it.
 */
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "world/net_ship_mirror.h"
#include "world/world.h"
#include "world/world_fixture.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Index 1 is the planet and index 8 the only nonzero part of the quaternion, so qw = 0 gives a
// rotation of length zero, which cannot be normalised.
std::vector<double> row(double planet, double qw = 1.0) {
    return {77.0, planet, 1.0, 3005.0, 2.0, 0.0, 0.0, 0.0, qw, 1.0, 2.0};
}

// The ship subsystem's side, recording what it was asked.
struct FakeMirror : NetShipMirror {
    int planet = 0;
    std::vector<int64_t> made;
    std::map<engine::Node*, int> applied;
    std::vector<engine::Node*> released;
    bool inside = false, driven = false, pilot = false;
    World* world = nullptr;
    int active_planet() const override { return planet; }
    engine::Node* make_ship(int64_t sid) override {
        // The world pointer must be set before the first row that builds a ship, because the node
        // is made as a child of that World.
        made.push_back(sid);
        return world->make_child<engine::Node>("NetShip" + std::to_string(sid));
    }
    bool driven_here(engine::Node&) const override { return driven; }
    bool local_inside(engine::Node&) const override { return inside; }
    bool piloted(engine::Node&) const override { return pilot; }
    void apply(engine::Node& s, const NetShipRow&, bool) override { ++applied[&s]; }
    // Changes what active_planet() answers from now on, so after the move the ship and the local
    // player are on the same planet again.
    void follow_to_planet(engine::Node&, const NetShipRow& r) override { planet = r.planet; }
    void release(engine::Node& s) override { released.push_back(&s); }
    void take_seat(engine::Node&, engine::Node&) override { pilot = true; }
};

}  // namespace

TEST(NetShipRow, rows_from_the_wire_are_checked_before_use) {
    struct Case {
        const char* name;
        std::vector<double> values;
        bool ok;
    };
    const std::vector<double> plain = row(2);
    std::vector<double> long_row = plain;
    // Growing the copy leaves its first eleven values as they were, so the parsed ship must match
    // the plain row.
    long_row.resize(1000000, 1.0);
    const Case cases[] = {
        {"a plain row", row(2), true},
        {"values beyond the eleventh are not read", long_row, true},
        {"ten values", std::vector<double>(plain.begin(), plain.begin() + 10), false},
        {"planet 99", row(99), false},
        {"planet -1", row(-1), false},
        {"NaN position", {77.0, 2.0, NaN, 3005.0, 2.0, 0.0, 0.0, 0.0, 1.0, 1.0, 2.0}, false},
        {"zero quaternion", row(2, 0.0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<NetShipRow> r = NetShipRow::parse(c.values);
        EXPECT_EQ(r.has_value(), c.ok);
        if (r) {
            EXPECT_NEAR(glm::length(r->rotation), 1.0, 1e-12);
            EXPECT_EQ(r->planet, 2);
        }
    }
}

TEST(WorldShips, mirrors_are_made_once_moved_and_released_before_they_go) {
    WorldScene s;
    World& w = *s.world;
    FakeMirror m;
    m.world = &w;
    w.ship_mirror = &m;

    // The fake's active planet is still 0, so a row for planet 1 concerns a ship that is
    // elsewhere.
    w.net_ship_state(5, row(1), true);
    EXPECT_TRUE(m.made.empty()) << "a ship on another planet makes no mirror";
    w.net_ship_state(5, row(0), true);
    w.net_ship_state(5, row(0), false);
    w.net_ship_state(5, std::vector<double>{1.0, 2.0}, false);  // malformed: ignored with a warning
    ASSERT_EQ(m.made, std::vector<int64_t>{5}) << "a repeated id builds one node";
    engine::Node* ship = w.net_ships[5].get();
    ASSERT_NE(ship, nullptr);
    // Four rows were sent, but only the two for planet 0 reach apply(): one named another planet
    // and one was too short.
    EXPECT_EQ(m.applied[ship], 2);

    // The local player inside: the ship carries it to the other planet.
    m.inside = true;
    w.net_ship_state(5, row(3), false);
    EXPECT_EQ(m.planet, 3);
    EXPECT_EQ(w.net_ships.count(5), 1u);

    EXPECT_TRUE(w.take_ship_seat(5, *s.body));
    EXPECT_FALSE(w.take_ship_seat(5, *s.body)) << "a piloted ship's seat is not given twice";
    w.remove_net_ship(5);
    // The address is compared with the one saved earlier, as the map entry is gone after removal.
    // The node itself can still be read because its deletion is only queued.
    EXPECT_EQ(m.released, std::vector<engine::Node*>{ship});
    EXPECT_TRUE(ship->is_queued_for_deletion());
    EXPECT_EQ(w.net_ships.count(5), 0u);
    // The fake is declared after the scene and so is destroyed first; clearing the pointer keeps
    // World from reaching it during its own teardown.
    w.ship_mirror = nullptr;
}
