/*
 * Checks who counts as aboard a ship, judged from the ship's record, its last step and the feet
 * position reported for a peer. Flight holds one ship and hands ShipRiders a view of it; each
 * report goes through seen, and ship_of and riders show the result. Boarding needs a place inside
 * the hull, while staying aboard a flying ship allows for a client whose copy of the ship lags
 * behind.
 */
#include "net/ship_riders.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "net/server_ships.h"
#include "sky/ship_frame.h"

namespace {

constexpr int RIDER = 7;
constexpr int DRIVER = 8;
constexpr int OTHER = 9;
constexpr int64_t SHIP = 1;

// Ship 1 on planet 2, standing upright at the top of the planet or in
// flight there, with its last step; ship points are in its own frame.
struct Flight {
    std::map<int64_t, ShipRecord> ships;
    glm::dvec3 step{0.0};
    ShipRiders riders;

    // Phase 0 is a standing ship and 2 a flying one; the step is how far the ship moved in its
    // last update.
    explicit Flight(int phase, const glm::dvec3& last_step = glm::dvec3(0.0)) : step(last_step) {
        ShipRecord r;
        r.planet = 2;
        r.p = {0.0, 3000.4, 0.0};
        r.q = ServerShips::upright(glm::normalize(r.p));
        r.phase = phase;
        ships[SHIP] = r;
    }
    glm::dvec3 at(const glm::dvec3& local) const { return ships.at(SHIP).p + ships.at(SHIP).q * local; }
    // The view points into this Flight and its callback captures this, so it must not outlive the
    // object.
    ShipRiders::Ships view() {
        ShipRiders::Ships v;
        v.table = &ships;
        v.step = [this](int64_t) { return step; };
        v.driver = [](int64_t) { return DRIVER; };
        return v;
    }
    // ship_of gives an empty optional for a peer on no ship, which compares unequal to SHIP.
    bool aboard(int peer) const { return riders.ship_of(peer) == SHIP; }
};

}  // namespace

TEST(ShipRiders, boarding_staying_and_leaving_by_the_ship_record) {
    const glm::dvec3 fast{0.0, 40.0, 0.0};  // a step at 600 m/s
    // The slack for staying grows with the step: at 40 m a step a rider 255 m behind (six steps
    // and 15 m) is kept, while at 0.2 m a step one 30 m off is dropped. It does not help boarding,
    // so a peer 90 m from the fast ship stays off.
    const struct {
        const char* what;
        int phase;
        glm::dvec3 step;
        bool was_aboard;
        int peer;
        int planet;
        glm::dvec3 feet;  // ship frame, or planet-centred when `far`
        bool far;
        bool aboard;
    } cases[] = {
        {"standing on the lower deck", 0, {}, false, RIDER, 2, {0.8, ShipFrame::DECK1, -0.4}, false, true},
        {"standing on the upper deck", 0, {}, false, RIDER, 2, {0.5, ShipFrame::DECK2, 0.0}, false, true},
        {"on the ramp outside", 0, {}, false, RIDER, 2, {0.0, 0.5, ShipFrame::R_OUT + 1.0}, false, false},
        {"beside the hull", 0, {}, false, RIDER, 2, {ShipFrame::R_OUT + 0.2, ShipFrame::DECK1, 0.0}, false, false},
        {"inside, by the server, on another planet", 0, {}, false, RIDER, 3, {0.0, ShipFrame::DECK1, 0.3}, false,
         false},
        {"the driver in its own ship", 0, {}, false, DRIVER, 2, {0.0, ShipFrame::DECK2, 0.1}, false, false},
        {"walked out of a standing ship", 0, {}, true, RIDER, 2, {0.0, 0.0, ShipFrame::R_OUT + 4.0}, false, false},
        {"a step behind a flying ship", 2, fast, false, RIDER, 2, glm::dvec3(0.0, ShipFrame::DECK1, 0.3) - fast,
         false, true},
        {"inside a flying ship's pose two steps ahead", 2, fast, false, RIDER, 2,
         glm::dvec3(0.0, ShipFrame::DECK1, 0.3) + fast * 2.0, false, true},
        {"its copy 90 m behind a fast ship", 2, fast, true, RIDER, 2, {0.0, -90.0, 0.0}, false, true},
        {"six fast steps and the hull behind", 2, fast, true, RIDER, 2, glm::dvec3(0.0, -15.0, 0.0) - fast * 6.0,
         false, true},
        {"30 m off a slowly rising ship", 2, {0.0, 0.2, 0.0}, true, RIDER, 2, {30.0, 0.0, 0.0}, false, false},
        {"not aboard, 90 m from a fast ship", 2, fast, false, RIDER, 2, {0.0, -90.0, 0.0}, false, false},
        {"far from a flying ship", 2, fast, true, RIDER, 2, {0.0, 3000.0 - 600.0, 0.0}, true, false},
        {"on the planet the flying ship left", 2, fast, true, RIDER, 0, {0.0, ShipFrame::DECK1, 0.3}, false, false},
    };
    for (const auto& c : cases) {
        // A fresh ship and rider list for each case, so no boarding carries over to the next.
        Flight f(c.phase, c.step);
        // Boards through an ordinary report from the lower deck; the assertion then confirms the
        // starting state before the report under test.
        if (c.was_aboard) f.riders.seen(RIDER, 2, f.at({0.0, ShipFrame::DECK1, 0.3}), f.view());
        ASSERT_EQ(f.aboard(RIDER), c.was_aboard) << c.what;
        // A far position is used as it stands: y = 2400 is about 600 m below the ship at 3000.4.
        f.riders.seen(c.peer, c.planet, c.far ? c.feet : f.at(c.feet), f.view());
        EXPECT_EQ(f.aboard(c.peer), c.aboard) << c.what;
    }
}

TEST(ShipRiders, a_ship_gone_or_a_peer_gone_leaves_nobody_aboard) {
    Flight f(0);
    const glm::dvec3 deck = f.at({0.0, ShipFrame::DECK1, 0.3});
    f.riders.seen(RIDER, 2, deck, f.view());
    f.riders.seen(OTHER, 2, deck, f.view());
    EXPECT_EQ(f.riders.riders(SHIP), (std::vector<int>{RIDER, OTHER}));
    // Leaving takes off one peer and keeps the others; ship_gone clears the ship's whole list.
    f.riders.leave(RIDER);
    EXPECT_EQ(f.riders.riders(SHIP), (std::vector<int>{OTHER}));
    f.riders.ship_gone(SHIP);
    EXPECT_TRUE(f.riders.riders(SHIP).empty());
    EXPECT_FALSE(f.riders.ship_of(OTHER));
}
