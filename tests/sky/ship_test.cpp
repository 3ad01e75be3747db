/*
 * Drives Ship through its flight phases, seat, network rows, remembered spots and landing choice,
 * using the ShipScene fixture, which supplies the world, a rider, the solar system and recorded
 * links. Most tests place a ship, call one action such as launch or begin_descent, then step it
 * and read phase, position and status_note. Network tests feed rows to the world, which creates,
 * moves or frees the ship with that id. Phase changes happen inside a step, so the tests step
 * first and check afterwards.
 */
#include "sky/ship.h"

#include <cmath>
#include <fstream>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/physics_world.h"
#include "ship_fixture.h"
#include "sky/observatory.h"
#include "sky/ship_spots.h"

namespace {

using AP = ShipAutopilot;
using F = ShipFrame;
// Matches one fixture step; the glide test depends on this when it predicts a single step's
// movement.
constexpr double DT = 1.0 / 60.0;

std::vector<double> row_at(const glm::dvec3& p, int planet = 0, int phase = 0, int tgt = -1) {
    const glm::dquat q = glm::quat_cast(F::upright(glm::normalize(p)));
    // Twelve values in a fixed order: owner account, planet, position at 2 to 4, quaternion at 5
    // to 8 with w last, phase at 9, target at 10, and a closing zero. The tests below spoil rows
    // by these indices.
    return {7, double(planet), p.x, p.y, p.z, q.x, q.y, q.z, q.w, double(phase), double(tgt), 0};
}

}  // namespace

TEST(Ship, launch_refusals_abort_and_resume) {
    ShipScene f;
    Ship* s = f.ship_at();
    // The refusals are tried one at a time, each undone before the next, so every note can only
    // come from its own cause. Without a solar system launch returns with no note to check.
    s->system = nullptr;
    s->launch();
    EXPECT_EQ(s->phase, Ship::PHASE_IDLE);  // no solar system: nothing
    s->system = f.sys;
    f.links->in_tutorial = true;
    s->launch();
    EXPECT_EQ(s->status_note, "учебная ракета не летает");
    f.links->in_tutorial = false;
    f.sys->ship = nullptr;  // no ship for the system: no target
    s->launch();
    EXPECT_EQ(s->status_note, "лететь некуда");
    EXPECT_EQ(s->phase, Ship::PHASE_IDLE);
    f.sys->ship = s;
    s->launch();
    EXPECT_EQ(s->phase, Ship::PHASE_ASCENT);
    EXPECT_FALSE(s->landed);
    EXPECT_EQ(s->spots.count(0), 1u);  // the launch spot is remembered
    // During ascent the toggle aborts into descent rather than stopping the engine in the air. A
    // launch from that descent goes back to ascent and clears the abort note.
    s->toggle_autopilot();
    EXPECT_EQ(s->phase, Ship::PHASE_DESCENT);
    EXPECT_EQ(s->status_note, "полёт отменён, садимся");
    s->launch();
    EXPECT_EQ(s->phase, Ship::PHASE_ASCENT);
    EXPECT_TRUE(s->status_note.empty());
    EXPECT_FALSE(s->refuel(nullptr));
}

TEST(Ship, ascent_turns_into_cruise_at_720_m_and_the_door_closes) {
    ShipScene f;
    Ship* s = f.ship_at();
    EXPECT_TRUE(s->door_open());
    s->launch();
    f.step(*s);
    EXPECT_FALSE(s->door_open());
    // The closed door must still be drawn; closing does not hide it.
    EXPECT_FALSE(s->parts().door->visible == false);
    const engine::PhysicsWorld& ph = f.world().physics();
    EXPECT_EQ(ph.layer(s->parts().boxes.front().body), 0u);  // the cabin touches nothing in flight
    double last_alt = s->altitude();
    int n = 0;
    // last_alt is read before each step, so after the loop it holds the altitude from which the
    // switching step started. That is why it may lie up to 5 m above the threshold. The counter
    // ends the loop if the phase never changes.
    while (s->phase == Ship::PHASE_ASCENT && n++ < 20000) {
        last_alt = s->altitude();
        f.step(*s);
    }
    EXPECT_EQ(s->phase, Ship::PHASE_CRUISE);
    EXPECT_GT(last_alt, F::ATMO + 300.0);
    EXPECT_LT(last_alt, F::ATMO + 305.0);
    EXPECT_TRUE(s->in_space());
}

TEST(Ship, a_descent_over_unloaded_ground_hovers_and_idle_hangs_still) {
    ShipScene f;
    // A negative ground height plays the part of terrain that has not loaded. The ship must not
    // take it for a real surface far below.
    f.ground = -1.0;
    Ship* s = f.ship_at();
    s->set_ship_position(glm::normalize(s->pos()) * (3000.0 + 300.0));
    s->begin_descent();
    s->landed = false;
    s->velocity = -s->up_vector() * 20.0;
    // Four seconds are enough to brake the 20 m/s sink to a hover. The note tells the pilot why
    // the ship waits, and it must vanish on the first step that finds ground.
    f.step(*s, 240);
    EXPECT_EQ(s->status_note, Ship::TEXT_WAIT_GROUND);
    EXPECT_NEAR(glm::dot(s->velocity, s->up_vector()), 0.0, 1.0);
    f.ground = 3000.0;
    f.step(*s);
    EXPECT_TRUE(s->status_note.empty());
    // A standing ship over ground that is not there yet does not fall.
    Ship* idle = f.ship_at({-0.4, 1.0, 0.1});
    f.ground = -1.0;
    const glm::dvec3 at = idle->pos();
    f.step(*idle, 60);
    EXPECT_NEAR(glm::length(idle->pos() - at), 0.0, 1e-9);
}

TEST(Ship, touchdown_stands_the_ship_opens_the_door_and_remembers_the_spot) {
    ShipScene f;
    Ship* s = f.ship_at();
    // Starts 40 m above flat ground of radius 3000.
    s->set_ship_position(glm::normalize(s->pos()) * 3040.0);
    s->begin_descent();
    // Set by hand because the ship was placed, not flown: launch would have cleared landed, and
    // the check after the loop would prove nothing if it were still true from the start.
    s->landed = false;
    int n = 0;
    while (s->phase != Ship::PHASE_IDLE && n++ < 6000) f.step(*s);
    EXPECT_EQ(s->phase, Ship::PHASE_IDLE);
    EXPECT_TRUE(s->landed);
    EXPECT_EQ(s->status_note, "посадка выполнена");
    EXPECT_NEAR(glm::length(s->pos()), 3000.0 + AP::BASE_LIFT, 1e-6);
    // The door opens on the step after touchdown, not in the one that lands.
    f.step(*s);
    EXPECT_TRUE(s->door_open());
    // Read back from disk under the world's key, so this proves the spot was saved and not only
    // kept in memory.
    EXPECT_EQ(ShipSpots::read(f.part->spots_file(), "sp_test").count(0), 1u);
    // Touchdown starts a countdown of about a second, and 61 steps run it out. The ramp is
    // compared after that, against the fit for the 0.1 clamp.
    EXPECT_GT(s->ramp_timer(), 0.0);
    f.step(*s, 61);
    EXPECT_LE(s->ramp_timer(), 0.0);
    // Flat ground level with the hull's rest: the ramp re-fits to it.
    EXPECT_NEAR(s->parts().ramp_fit.angle, F::fit_ramp(0.1).angle, 1e-6);
}

TEST(Ship, a_passenger_is_carried_and_held_inside_in_flight) {
    ShipScene f;
    Ship* s = f.ship_at();
    f.board(*s);
    s->launch();
    f.step(*s, 120);
    // Local coordinates are what matter here: the rider's world position climbs with the ship
    // while the place on the deck must hold.
    glm::dvec3 l = f.rider_local(*s);
    EXPECT_TRUE(F::is_inside(l));
    EXPECT_EQ(f.rider->aboard, s);
    // Up through the lower ceiling away from the hatch: held below DECK2.
    f.rider->pos = glm::dvec3(s->transform() * glm::dvec4(0.8, F::DECK2 + 0.2, 0.6, 1.0));
    f.rider->pos = glm::dvec3(s->transform() * glm::dvec4(0.8, F::DECK2 - 0.5, 0.6, 1.0));
    // Pushes the rider toward the nose, that is, up against the ceiling. FEET is added to the
    // local height in the check because pos lies that far from either end of the body.
    f.rider->vel = s->nose() * 5.0;
    f.step(*s);
    l = f.rider_local(*s);
    EXPECT_LE(l.y + F::FEET, F::DECK2 + 1e-6);
    // Toward the wall: stops 1.2 m from the axis.
    f.rider->pos = glm::dvec3(s->transform() * glm::dvec4(1.5, F::DECK1 + F::FEET, 0.0, 1.0));
    f.step(*s);
    l = f.rider_local(*s);
    // The rider starts at 1.5 m from the axis and is pulled back so that the body's radius still
    // fits within the inner wall.
    EXPECT_NEAR(std::sqrt(l.x * l.x + l.z * l.z), F::R_IN - F::BODY_R, 1e-6);
    // Over the hatch, at the ladder: the rider climbs.
    f.rider->pos = glm::dvec3(s->transform() * glm::dvec4(0.0, F::DECK1 + F::FEET + 1.0, -1.0, 1.0));
    f.step(*s);
    EXPECT_TRUE(f.rider->ladder);
}

TEST(Ship, taking_and_leaving_the_seat) {
    ShipScene f;
    Ship* s = f.ship_at();
    // Records each call in order, so the last check catches a missing, doubled or swapped
    // notification.
    std::vector<bool> piloting;
    s->set_piloting = [&](bool on) { piloting.push_back(on); };
    EXPECT_NEAR(glm::length(s->seat_global() - glm::dvec3(s->transform() * glm::dvec4(0, F::DECK2 + 0.6, 0.1, 1))),
                0.0, 1e-9);
    s->enter(f.rider);
    EXPECT_TRUE(s->piloted());
    // The seated ship takes the rider's place as the world's player, and leaving hands the role
    // back. The rider stays aboard throughout, since leaving the seat is not leaving the ship.
    EXPECT_EQ(f.world().player, s);
    EXPECT_TRUE(s->local_inside());
    s->exit_ship();
    EXPECT_FALSE(s->piloted());
    EXPECT_EQ(f.rider->aboard, s);
    EXPECT_EQ(f.rider->left, 1);
    EXPECT_NEAR(glm::length(f.rider_local(*s) - F::exit_local()), 0.0, 1e-6);
    // The rider is turned to look along the ship's local z axis.
    EXPECT_NEAR(glm::dot(f.rider->fwd, s->basis_d()[2]), 1.0, 1e-9);
    EXPECT_EQ(f.world().player, f.rider);
    EXPECT_EQ(piloting, (std::vector<bool>{true, false}));
}

TEST(Ship, panel_and_status_lines) {
    ShipScene f;
    Ship* s = f.ship_at();
    f.sys->selected = 1;
    const std::string status = s->status_text();
    // Only fragments are searched, because the heights and distances between them depend on the
    // scene.
    EXPECT_NE(status.find("Терра · стоим · высота"), std::string::npos) << status;
    EXPECT_NE(status.find(" · цель Арида "), std::string::npos) << status;
    // A zero result from rfind with position 0 means the text begins with this prefix.
    EXPECT_EQ(s->panel_main().rfind("СТОИМ   ", 0), 0u);
    EXPECT_NE(s->panel_second().find("Терра  >  Арида  "), std::string::npos) << s->panel_second();
    s->status_note = "лететь некуда";
    // A note takes the place of the target's name and everything after it.
    EXPECT_EQ(s->panel_second(), "Терра  >  лететь некуда");
}

TEST(ShipNet, rows_snap_first_then_glide_and_jump_when_far) {
    ShipScene f;
    const glm::dvec3 a = glm::normalize(glm::dvec3(0.3, 1.0, 0.2)) * 2999.9;
    // The last argument asks for a snap: the ship stands at the row's position at once. Without it
    // the row only sets a goal that the following steps approach.
    f.world().net_ship_state(5, row_at(a), true);
    Ship* s = f.part->net_ship(5);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->remote);
    EXPECT_EQ(s->name(), "NetShip5");
    EXPECT_EQ(s->owner_acc, 7);
    EXPECT_NEAR(glm::length(s->pos() - a), 0.0, 1e-9);
    const glm::dvec3 b = a + glm::normalize(glm::cross(a, glm::dvec3(0, 0, 1))) * 10.0;
    f.world().net_ship_state(5, row_at(b), false);
    EXPECT_NEAR(glm::length(s->pos() - a), 0.0, 1e-9);  // not snapped
    f.step(*s);
    // One step covers the share 1 - exp(-10 / 60) = 0.154 of the gap, so about 1.54 m of the 10 m.
    // The velocity is that movement divided by the step, about 92 m/s.
    const double k = 1.0 - std::exp(-10.0 * DT);
    EXPECT_NEAR(glm::length(s->pos() - a), 10.0 * k, 1e-6);
    EXPECT_NEAR(glm::length(s->velocity), 10.0 * k / DT, 1e-3);
    // About 1.7 km away, too far to glide: the whole gap is closed in one step.
    const glm::dvec3 far = glm::normalize(glm::dvec3(-0.3, 1.0, 0.2)) * 2999.9;
    f.world().net_ship_state(5, row_at(far), false);
    f.step(*s);
    EXPECT_NEAR(glm::length(s->pos() - far), 0.0, 1e-6);
}

TEST(ShipNet, bad_rows_are_dropped_and_values_clamped) {
    ShipScene f;
    const glm::dvec3 a = glm::normalize(glm::dvec3(0.3, 1.0, 0.2)) * 2999.9;
    std::vector<double> short_row = row_at(a);
    // Ten values instead of twelve. The rows after it carry NaN in y, infinity in x and a
    // quaternion of zero length, which cannot be normalised into a rotation. None of the four may
    // create a ship.
    short_row.resize(10);
    f.world().net_ship_state(1, short_row, true);
    std::vector<double> nan_row = row_at(a);
    nan_row[3] = std::nan("");
    f.world().net_ship_state(2, nan_row, true);
    std::vector<double> inf_row = row_at(a);
    inf_row[2] = INFINITY;
    f.world().net_ship_state(3, inf_row, true);
    std::vector<double> zero_q = row_at(a);
    zero_q[5] = zero_q[6] = zero_q[7] = zero_q[8] = 0.0;
    f.world().net_ship_state(4, zero_q, true);
    EXPECT_TRUE(f.world().net_ships.empty());
    // Phase 9 and target 42 are out of range but do not spoil the row: the phase is clamped to the
    // last one, descent, and the target is shown as unknown.
    f.world().net_ship_state(6, row_at(a, 0, 9, 42), true);
    Ship* s = f.part->net_ship(6);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->phase, Ship::PHASE_DESCENT);
    EXPECT_FALSE(s->landed);
    EXPECT_TRUE(s->remote_target().empty());
    EXPECT_NE(s->panel_second().find("цель неизвестна"), std::string::npos);
    // A row of another planet frees a ship nobody rides.
    f.world().net_ship_state(6, row_at(a, 3), false);
    EXPECT_TRUE(f.world().net_ships.empty());
}

TEST(ShipNet, release_is_sent_once_when_leaving_a_standing_ship_and_never_in_flight) {
    ShipScene f;
    f.links->is_online = true;
    const glm::dvec3 a = glm::normalize(glm::dvec3(0.3, 1.0, 0.2)) * 2999.9;
    f.world().net_ship_state(9, row_at(a), true);
    Ship* s = f.part->net_ship(9);
    // Taking the seat turns a remote ship into one driven by this client. The world grants it
    // before enter seats the rider, and refuses it while the ship is piloted.
    ASSERT_TRUE(f.world().take_ship_seat(9, *f.rider) == true);
    EXPECT_TRUE(s->net_driver);
    EXPECT_FALSE(s->remote);
    s->enter(f.rider);
    EXPECT_FALSE(f.world().take_ship_seat(9, *f.rider));  // piloted already
    s->exit_ship();
    EXPECT_EQ(f.links->released, (std::vector<int64_t>{9}));
    EXPECT_TRUE(s->remote);
    EXPECT_FALSE(s->net_driver);
    // The ship is already remote again, so a second exit has nothing to release.
    s->exit_ship();
    EXPECT_EQ(f.links->released.size(), 1u);
    // Leaving the seat in flight sends nothing until touchdown.
    f.world().take_ship_seat(9, *f.rider);
    s->enter(f.rider);
    s->launch();
    // Half a second of flight, so the exit below happens in the air. The release is then owed, and
    // it is sent when the ship comes to rest.
    f.step(*s, 30);
    s->exit_ship();
    EXPECT_EQ(f.links->released.size(), 1u);
    // Leaving the seat does not stop the flight, so the abort still works from outside it and
    // brings the ship down.
    s->toggle_autopilot();
    int n = 0;
    while (s->phase != Ship::PHASE_IDLE && n++ < 20000) f.step(*s);
    EXPECT_EQ(f.links->released.size(), 2u);
    // A row for the ship this client drives never overrides its flight.
    f.world().take_ship_seat(9, *f.rider);
    const glm::dvec3 here = s->pos();
    // This row even asks for a snap, the strongest form, and the driven ship must still stay put.
    f.world().net_ship_state(9, row_at(glm::normalize(glm::dvec3(-1, 1, 0)) * 3000.0), true);
    EXPECT_NEAR(glm::length(s->pos() - here), 0.0, 1e-9);
}

TEST(ShipNet, a_removed_ship_lets_its_pilot_and_passenger_go) {
    ShipScene f;
    const glm::dvec3 a = glm::normalize(glm::dvec3(0.3, 1.0, 0.2)) * 2999.9;
    f.world().net_ship_state(4, row_at(a), true);
    Ship* s = f.part->net_ship(4);
    f.world().take_ship_seat(4, *f.rider);
    // The rider is seated when the ship goes, so removal has to clear the aboard pointer, or it
    // would keep pointing at a freed ship.
    s->enter(f.rider);
    f.world().remove_net_ship(4);
    EXPECT_EQ(f.rider->aboard, nullptr);
    EXPECT_EQ(f.rider->left, 1);
    EXPECT_TRUE(f.world().net_ships.empty());
}

TEST(ShipSpots, keys_are_kept_apart_and_bad_values_skipped) {
    ShipScene f;
    const auto file = f.dir / "spots.json";
    // Two keys go into one file in separate writes, so the second write must keep what the first
    // stored.
    ShipSpots::write(file, "sp_a", {{0, {0.0, 3000.0, 0.0}}});
    ShipSpots::write(file, "net_127.0.0.1_5", {{2, {3000.0, 0.0, 0.0}}});
    EXPECT_EQ(ShipSpots::read(file, "sp_a").at(0), glm::dvec3(0.0, 3000.0, 0.0));
    EXPECT_EQ(ShipSpots::read(file, "net_127.0.0.1_5").at(2), glm::dvec3(3000.0, 0.0, 0.0));
    EXPECT_EQ(ShipSpots::key_offline(""), "sp_");
    EXPECT_EQ(ShipSpots::key_online("127.0.0.1", 5), "net_127.0.0.1_5");
    {
        std::ofstream o(file);
        // Only "4" is usable. The others fail by a missing component, a string, a square that
        // overflows to infinity, a distance far off any surface, a key that is not a number, and
        // an object in place of a list. One bad entry must not lose its good neighbour.
        o << R"({"k": {"0": [1, 2], "1": ["a", 2, 3], "2": [1e308, 0, 0], "3": [90000, 0, 0],
                 "4": [0, 2999, 10], "x": [0, 3000, 0], "5": {"a": 1}}, "j": [1, 2, 3]})";
    }
    const ShipSpots::Spots s = ShipSpots::read(file, "k");
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s.at(4), glm::dvec3(0.0, 2999.0, 10.0));
    EXPECT_TRUE(ShipSpots::read(file, "j").empty());
    {
        std::ofstream o(file);
        // Cut off in the middle of a list, so the parser fails and the read gives an empty map.
        o << R"({"k": {"0": [1, 2)";
    }
    EXPECT_TRUE(ShipSpots::read(file, "k").empty());
    // A truncated or non-object file is replaced by a fresh object on write.
    EXPECT_TRUE(ShipSpots::write(file, "k", {{1, {0.0, 0.0, 3000.0}}}));
    EXPECT_EQ(ShipSpots::read(file, "k").size(), 1u);
    {
        std::ofstream o(file);
        o << "[1, 2, 3]";
    }
    EXPECT_TRUE(ShipSpots::read(file, "k").empty());
    std::filesystem::create_directories(f.dir / "blocked");
    // A directory stands where the file should be, so the write cannot succeed and must report
    // that.
    EXPECT_FALSE(ShipSpots::write(f.dir / "blocked", "k", {}));
}

TEST(ShipLanding, an_occupied_spot_gives_the_nearest_ring_point) {
    ShipScene f;
    const glm::dvec3 spot = glm::normalize(glm::dvec3(0.3, 1.0, 0.2)) * 3000.0;
    EXPECT_TRUE(f.part->landing_free(spot, nullptr));
    Ship* other = f.ship_at(spot);
    EXPECT_FALSE(f.part->landing_free(spot, nullptr));
    // The second argument is the ship that asks; it does not block its own spot.
    EXPECT_TRUE(f.part->landing_free(spot, other));
    const glm::dvec3 p = f.part->free_landing_point(spot, nullptr);
    const glm::dvec3 up = glm::normalize(spot);
    glm::dvec3 flat = p - spot;
    // Removes the part along the vertical, leaving the distance over the ground. The ring point
    // may sit at a slightly different height on the curved surface, hence also the half metre of
    // tolerance.
    flat -= up * glm::dot(flat, up);
    EXPECT_NEAR(glm::length(flat), 18.0, 0.5);
    EXPECT_TRUE(f.part->landing_free(p, nullptr));
    // The middle of this cube face is refused although no ship stands there.
    EXPECT_FALSE(f.part->landing_free(Geom::direction(Geom::FACE_PZ, Geom::COLS / 2.0, Geom::COLS / 2.0) * 3000.0,
                                      nullptr));
}

TEST(ShipLanding, a_ship_returns_to_its_spot_on_a_planet) {
    ShipScene f;
    Ship* s = f.ship_at();
    const glm::dvec3 at = s->pos();
    // Stored before the second ship is made. That ship never stood here, so it can only know the
    // place from the stored spots.
    s->remember_spot();
    Ship* again = f.ship_at({-0.5, 1.0, 0.3});
    // The first ship has to be gone, or it would occupy the very spot being asked for. queue_free
    // only takes effect in the frame that follows.
    s->queue_free();
    f.s.frame();
    EXPECT_NEAR(glm::length(again->pick_landing(0) - at), 0.0, 1e-6);
}

TEST(Observatory, activation_marks_only_the_planet_in_play) {
    ShipScene f;
    auto* lone = f.world().make_child<Observatory>();
    // Without a solar system there is no planet to mark, and activation still returns quietly.
    EXPECT_TRUE(lone->activate().empty());
    EXPECT_TRUE(f.sys->has_observatory.empty());
    f.sys->active = 2;
    auto* o = f.world().make_child<Observatory>();
    o->system = f.sys;
    o->at = glm::normalize(glm::dvec3(0.3, 0.4, 0.8)) * 3000.0;
    o->align_to_surface();
    EXPECT_TRUE(o->activate().empty());
    EXPECT_EQ(f.sys->has_observatory, (std::set<int>{2}));
    // Activating twice leaves one mark, since the planets are kept in a set.
    o->activate();
    EXPECT_EQ(f.sys->has_observatory, (std::set<int>{2}));
    EXPECT_NE(o->body(), engine::NO_BODY);
    // The slit side faces north; near the pole east comes from (1, 0, 0).
    for (const glm::dvec3 d : {glm::dvec3(0.3, 0.4, 0.8), glm::dvec3(0.01, 1.0, 0.02)}) {
        o->at = glm::normalize(d) * 3000.0;
        o->align_to_surface();
        const glm::dmat3 b = o->basis_d();
        EXPECT_NEAR(glm::dot(b[1], glm::normalize(d)), 1.0, 1e-9);
        EXPECT_NEAR(glm::dot(glm::cross(b[0], b[1]), b[2]), 1.0, 1e-9);
        const glm::dvec3 east = F::upright(glm::normalize(d))[0];
        EXPECT_NEAR(glm::dot(b[2], glm::cross(glm::normalize(d), east)), 1.0, 1e-9);
    }
}

TEST(Ship, a_cruise_that_loses_its_target_descends) {
    ShipScene f;
    Ship* s = f.ship_at();
    // Placed at a cruising height with the phase set by hand, which skips launch and the climb.
    // The first step shows that cruise holds while the target exists, so the later change has one
    // cause.
    s->set_ship_position(glm::normalize(s->pos()) * 4000.0);
    s->phase = Ship::PHASE_CRUISE;
    s->landed = false;
    f.step(*s);
    EXPECT_EQ(s->phase, Ship::PHASE_CRUISE);
    f.sys->ship = nullptr;  // the solar system no longer knows where it is bound
    f.step(*s);
    EXPECT_EQ(s->phase, Ship::PHASE_DESCENT);
}

// The server carried this client's player in a ship: whether this copy had
// the ship, had let it go, or had the player standing outside, the player
// ends up aboard, inside the hull where the row puts the ship; a ship this
// client drives and a bad row are left alone.
TEST(ShipNet, a_carried_rider_is_aboard_where_the_row_puts_the_ship) {
    ShipScene f;
    const glm::dvec3 a = glm::normalize(glm::dvec3(0.3, 1.0, 0.2)) * 3000.0;
    const glm::dvec3 b = a + glm::normalize(glm::cross(a, glm::dvec3(0, 0, 1))) * 30.0;
    // Not known here yet: made, and the player put on its lower deck.
    f.rider->pos = a + glm::dvec3(50.0, 0.0, 0.0);
    ASSERT_TRUE(f.world().carry_in_ship(3, row_at(b, 0, 2)));
    Ship* s = f.part->net_ship(3);
    ASSERT_NE(s, nullptr);
    EXPECT_NEAR(glm::length(s->pos() - b), 0.0, 1e-9);
    EXPECT_EQ(f.rider->aboard, s);
    EXPECT_TRUE(ShipFrame::is_inside(f.rider_local(*s)));
    // Known, with the player on the ramp outside: in it again.
    f.rider->pos = glm::dvec3(s->transform() * glm::dvec4(0.0, 0.0, ShipFrame::R_OUT + 2.0, 1.0));
    f.rider->aboard = nullptr;
    ASSERT_TRUE(f.world().carry_in_ship(3, row_at(b, 0, 2)));
    EXPECT_EQ(f.rider->aboard, s);
    EXPECT_TRUE(ShipFrame::is_inside(f.rider_local(*s)));
    // Already inside: it keeps its own spot.
    f.board(*s, {0.8, ShipFrame::DECK1 + ShipFrame::FEET, -0.4});
    // Kept in ship coordinates, so the comparison tells whether the rider was moved within the
    // hull.
    const glm::dvec3 spot = f.rider_local(*s);
    ASSERT_TRUE(f.world().carry_in_ship(3, row_at(b, 0, 2)));
    EXPECT_NEAR(glm::length(f.rider_local(*s) - spot), 0.0, 1e-6);
    // Driven here, or a bad row: nothing moves.
    const glm::dvec3 held = f.rider->pos;
    EXPECT_FALSE(f.world().carry_in_ship(3, std::vector<double>{7, 0, 1}));
    s->become_driver();
    // The row itself is valid and puts the ship 30 m away, so applying it would be seen. The
    // refusal comes only from the ship being driven here.
    EXPECT_FALSE(f.world().carry_in_ship(3, row_at(a, 0, 2)));
    EXPECT_NEAR(glm::length(s->pos() - b), 0.0, 1e-9);
    EXPECT_EQ(f.rider->pos, held);
}
