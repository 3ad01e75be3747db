/*
 * Drives a capsule body through small worlds built in code and checks where it ends up, what
 * velocity it hands back and which contacts it reports. The usual path is to build a world, place
 * the body near a surface, let it settle, then step it with a fixed DT and read the floor, wall or
 * ceiling state left by the last step. The tests add gravity to the velocity themselves, often by
 * feeding the returned velocity into the next step. The planet tests also recompute up from the
 * position before a step.
 */
#include "engine/physics/character_body.h"

#include <gtest/gtest.h>

#include "engine/physics/physics_fixtures.h"

using namespace engine;
using namespace physics_fixtures;

namespace {

// HALF is the distance from the body's centre to its feet, so a body standing on a floor at y = 0
// has its centre at y = 0.9. The centres of its round ends lie HALF - RADIUS = 0.58 m above and
// below that.
constexpr double RADIUS = 0.32, HEIGHT = 1.8, HALF = HEIGHT / 2;
constexpr double PLANET = 3000.0;

// p is the centre of the body, not its feet, so a start on flat ground is written as HALF plus a
// small gap.
CharacterDesc hero_at(const glm::dvec3& p, const glm::dvec3& up = {0, 1, 0}) {
    return {.position = p, .up = up, .radius = RADIUS, .height = HEIGHT};
}

// Removes the part of v along up and rescales the rest. up must have unit length, and v must not
// be parallel to it: the remainder would be zero and normalising it gives NaN.
glm::dvec3 tangent(const glm::dvec3& v, const glm::dvec3& up) { return glm::normalize(v - up * glm::dot(v, up)); }

// Lets the body settle onto what is below it.
void settle(CharacterBody& body, const glm::dvec3& up, int steps = 30) {
    glm::dvec3 v(0.0);
    // Feeding the result back lets the fall build up by 24 * DT = 0.4 m/s a step. From a gap of
    // 0.01 m the first step covers 0.0067 m and the second would cover 0.0133 m, so contact comes
    // on the second step.
    for (int i = 0; i < steps; ++i) v = body.move_and_slide(v - up * (24.0 * DT), up, DT);
}

// A band of the 3 km sphere, heading from a point off every axis along a
// great circle, so that up turns about all three axes during the walk.
struct Planet {
    // The order of these members matters, because they initialise from top to bottom: heading
    // reads start, and ground reads start, heading and world.
    glm::dvec3 start = glm::normalize(glm::dvec3(0.3, 0.8, 0.52));
    glm::dvec3 heading = tangent({1, 0.2, -0.4}, start);
    PhysicsWorld world;
    // The longest walk covers 288 m of these 320 m. A flat triangle sags below the true sphere by
    // about c² / 8R, so a 2.83 m cell diagonal dips 0.0003 m, which the altitude limits must leave
    // room for.
    BodyId ground = world.add_triangle_soup(sphere_band(PLANET, start, heading, 320.0, 8.0, 2.0));
};

struct Walk {
    std::vector<glm::dvec3> positions;
    // The extremes start reversed so that the first sample replaces both.
    double min_altitude = 1e9, max_altitude = -1e9;
    int airborne_steps = 0;
};

// Walks at 4.8 m/s for `steps` physics steps, facing kept in the tangent
// plane, pressed lightly to the ground as a hero is.
Walk walk_planet(int steps) {
    Planet p;
    CharacterBody body(p.world, hero_at(p.start * (PLANET + HALF + 0.01), p.start));
    body.settings().max_floor_angle = 50.0 * PI / 180.0;
    body.settings().floor_snap_length = 0.3;
    settle(body, p.start);
    Walk w;
    glm::dvec3 fwd = p.heading;
    for (int i = 0; i < steps; ++i) {
        // up comes from the position before the move, so it turns with the body: 0.08 m a step on
        // a 3000 m radius is about 0.000027 rad.
        const glm::dvec3 up = glm::normalize(body.position());
        // Projecting again at each step keeps the heading level. A heading left as it was at the
        // start would point 5.5° off the ground after 288 m.
        fwd = tangent(fwd, up);
        body.move_and_slide(fwd * 4.8 + up * -0.1, up, DT);
        // Zero means that the feet are exactly on the ideal sphere, and a negative value that they
        // are below it.
        const double altitude = glm::length(body.position()) - PLANET - HALF;
        w.min_altitude = std::min(w.min_altitude, altitude);
        w.max_altitude = std::max(w.max_altitude, altitude);
        if (!body.is_on_floor()) ++w.airborne_steps;
        w.positions.push_back(body.position());
    }
    return w;
}

}  // namespace

TEST(CharacterWalk, keeps_its_altitude_on_a_curved_planet_as_up_turns) {
    const int steps = 60 * 60;  // a minute: 288 m, 5.5° of arc
    const Walk w = walk_planet(steps);
    EXPECT_EQ(w.airborne_steps, 0);
    EXPECT_GT(w.min_altitude, -0.01);
    EXPECT_LT(w.max_altitude, 0.03);
    const Planet p;
    // The angle between the start and end directions times the radius gives the distance along the
    // ground, not the shorter straight chord. The centre travels at radius 3000.9, which costs
    // about 0.09 m of the 288 m, well inside the 1% tolerance.
    const double arc = PLANET * std::acos(glm::dot(glm::normalize(w.positions.back()), p.start));
    EXPECT_NEAR(arc, 4.8 * steps * DT, 0.01 * 4.8 * steps * DT) << "walking on the sphere neither loses nor gains distance";
    const glm::dvec3 plane_normal = glm::normalize(glm::cross(p.start, p.heading));
    // The dot product is the sine of the angle off the walk's plane, so 1e-3 allows about 3 m of
    // sideways drift at this radius.
    EXPECT_NEAR(glm::dot(glm::normalize(w.positions.back()), plane_normal), 0.0, 1e-3) << "stays on the great circle";
}

// The positions are compared exactly, without a tolerance, because a difference in the last bit
// already means that the two runs diverged. Each run builds its own world, and the first differing
// step ends the test.
TEST(CharacterWalk, same_inputs_give_the_same_path) {
    const Walk a = walk_planet(600), b = walk_planet(600);
    ASSERT_EQ(a.positions.size(), b.positions.size());
    for (size_t i = 0; i < a.positions.size(); ++i) ASSERT_EQ(a.positions[i], b.positions[i]) << "step " << i;
}

TEST(CharacterJump, apex_follows_gravity_along_the_local_up) {
    // Speed for a 1.40 m apex at 9.8 m/s², on the sphere, with the step's mean
    // velocity (gravity half before, half after the move), so the only error
    // left is the body's own.
    struct Case { double g, apex; };
    const Case cases[] = {{9.8, 1.40}, {24.0, 1.40}, {24.0 * 2.0, 0.99}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "g " << c.g);
        Planet p;
        CharacterBody body(p.world, hero_at(p.start * (PLANET + HALF + 0.01), p.start));
        settle(body, p.start);
        ASSERT_TRUE(body.is_on_floor());
        const double base = glm::length(body.position());
        // From v² = 2gh: 9.8 m/s² and 1.40 m give 5.24 m/s, and 24 m/s² gives 8.20 m/s.
        double vy = std::sqrt(2.0 * c.g * c.apex), top = 0.0;
        bool landed = false;
        for (int i = 0; i < 600 && !landed; ++i) {
            const glm::dvec3 up = glm::normalize(body.position());
            // Half of the step's gravity goes in before the move and half after it, so the height
            // at the end of a step matches the exact parabola. The true apex can still fall
            // between two steps, which hides at most 0.5 * 48 * (DT / 2)² = 0.0017 m in the
            // strongest case.
            const glm::dvec3 v = body.move_and_slide(up * (vy - 0.5 * c.g * DT), up, DT);
            vy = glm::dot(v, up) - 0.5 * c.g * DT;
            top = std::max(top, glm::length(body.position()) - base);
            // Step 0 leaves from the floor, so a floor contact there does not count as a landing.
            landed = i > 0 && body.is_on_floor();
        }
        EXPECT_TRUE(landed);
        EXPECT_NEAR(top, c.apex, 0.02 * c.apex);
        EXPECT_NEAR(glm::length(body.position()), base, 0.01) << "lands where it took off";
    }
}

TEST(CharacterJump, ceiling_stops_the_rise) {
    PhysicsWorld world;
    world.add_triangle_soup(soup(flat_floor(5.0, 0.0)));
    // The same kind of mesh serves as the ceiling, hit from its underside. A standing head is at
    // 1.8 m, which leaves 0.7 m to rise, while 8.2 m/s would reach 1.40 m unhindered.
    world.add_triangle_soup(soup(flat_floor(5.0, 2.5)));
    CharacterBody body(world, hero_at({0, HALF + 0.01, 0}));
    settle(body, {0, 1, 0});
    glm::dvec3 v = body.move_and_slide({0, 8.2, 0}, {0, 1, 0}, DT);
    bool ceiling = false;
    // The moves add up to 0.62 m after five steps and would pass 0.7 m on the sixth, so 20 more
    // steps are ample.
    for (int i = 0; i < 20 && !ceiling; ++i) {
        v = body.move_and_slide(v - glm::dvec3(0, 24.0 * DT, 0), {0, 1, 0}, DT);
        ceiling = body.is_on_ceiling();
    }
    EXPECT_TRUE(ceiling);
    EXPECT_LE(v.y, 0.0) << "no speed left into the ceiling";
    EXPECT_LT(body.position().y + HALF, 2.5);
}

TEST(CharacterSlide, keeps_the_part_of_the_velocity_along_a_wall) {
    PhysicsWorld world;
    world.add_triangle_soup(soup(flat_floor(10.0)));
    const BodyId wall = world.add_box({.placement = {{0, 1, 2}}, .half_extents = {10, 1, 0.5}});  // face at z = 1.5
    CharacterBody body(world, hero_at({0, HALF + 0.01, 0}));
    settle(body, {0, 1, 0});
    const glm::dvec3 push = glm::dvec3(3.0, 0.0, 4.0);  // 5 m/s, 53° into the wall
    glm::dvec3 v(0.0);
    // The full push is given again at each step, so v shows what one step leaves of it and not a
    // velocity worn down over time.
    for (int i = 0; i < 60; ++i) v = body.move_and_slide(push + glm::dvec3(0, -0.1, 0), {0, 1, 0}, DT);
    EXPECT_TRUE(body.is_on_wall());
    EXPECT_NEAR(glm::dot(body.wall_normal(), glm::dvec3(0, 0, -1)), 1.0, 1e-4);
    EXPECT_NEAR(v.x, 3.0, 1e-3) << "the tangential part is kept";
    EXPECT_NEAR(v.z, 0.0, 1e-3) << "the part into the wall is gone";
    EXPECT_NEAR(body.position().z, 1.5 - RADIUS, 0.005);
    // One second at 3 m/s is 3 m. The 0.5 m of slack covers the start and the step that meets the
    // wall.
    EXPECT_GT(body.position().x, 3.0 * 60 * DT - 0.5) << "slides on along the wall";
    EXPECT_TRUE(body.is_on_floor());
    (void)wall;
}

TEST(CharacterSlide, stops_in_a_corner_without_passing_either_wall) {
    PhysicsWorld world;
    world.add_triangle_soup(soup(flat_floor(10.0)));
    world.add_box({.placement = {{0, 1, 2}}, .half_extents = {10, 1, 0.5}});  // z = 1.5
    world.add_box({.placement = {{2, 1, 0}}, .half_extents = {0.5, 1, 10}});  // x = 1.5
    CharacterBody body(world, hero_at({0, HALF + 0.01, 0}));
    settle(body, {0, 1, 0});
    glm::dvec3 v(0.0);
    // The walls meet the body at different times, x after about 0.3 s and z after about 0.4 s, so
    // it first slides along one and then stops against both. The two seconds leave time for jitter
    // or creep to show.
    for (int i = 0; i < 120; ++i) v = body.move_and_slide({4.0, -0.1, 3.0}, {0, 1, 0}, DT);
    EXPECT_NEAR(body.position().x, 1.5 - RADIUS, 0.005);
    EXPECT_NEAR(body.position().z, 1.5 - RADIUS, 0.005);
    EXPECT_NEAR(v.x, 0.0, 1e-3);
    EXPECT_NEAR(v.z, 0.0, 1e-3);
}

TEST(CharacterFloor, slope_steeper_than_the_limit_is_a_wall) {
    struct Case { double degrees; bool floor; };
    const Case cases[] = {{30.0, true}, {44.0, true}, {60.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << "°");
        PhysicsWorld world;
        world.add_triangle_soup(soup(slope(c.degrees)));
        const double a = c.degrees * PI / 180.0;
        // The unit normal of the slope, which rises towards +x: for 30° it is (-0.5, 0.87, 0).
        const glm::dvec3 n(-std::sin(a), std::cos(a), 0.0);
        const glm::dvec3 on_slope = glm::dvec3(5.0 * std::cos(a), 5.0 * std::sin(a), 0.0);
        // On a slope the lower round end touches beside the feet, not at them. Its centre is
        // therefore placed RADIUS plus 5 mm off the surface along n, and the body's centre lies
        // HALF - RADIUS straight above that.
        CharacterBody body(world, hero_at(on_slope + n * (RADIUS + 0.005) + glm::dvec3(0, HALF - RADIUS, 0)));
        body.settings().max_floor_angle = 45.0 * PI / 180.0;
        settle(body, {0, 1, 0}, 10);
        EXPECT_EQ(body.is_on_floor(), c.floor);
        EXPECT_EQ(body.is_on_wall(), !c.floor);
        const glm::dvec3 seen = c.floor ? body.floor_normal() : body.wall_normal();
        EXPECT_NEAR(glm::dot(seen, n), 1.0, 1e-3);
        // Standing still: a floor holds the body, a wall lets it slide down.
        const glm::dvec3 before = body.position();
        glm::dvec3 v(0.0);
        // On a floor v gets just the light press of 0.1 m/s, while on a steep slope gravity
        // accumulates in v so that the slide speeds up.
        for (int i = 0; i < 60; ++i) v = body.move_and_slide(v + glm::dvec3(0, c.floor ? 0.0 : -24.0 * DT, 0) +
                                                                 glm::dvec3(0, c.floor ? -0.1 : 0.0, 0), {0, 1, 0}, DT);
        const double moved = glm::length(body.position() - before);
        if (c.floor) EXPECT_LT(moved, 0.002) << "no creeping down a walkable slope";
        else EXPECT_GT(before.y - body.position().y, 0.5) << "slid down the steep one";
    }
}

TEST(CharacterFloor, walking_into_a_steep_slope_does_not_climb_it) {
    PhysicsWorld world;
    world.add_triangle_soup(soup(flat_floor(10.0)));
    world.add_triangle_soup(soup(slope(60.0)));
    // The lower round end meets the 60° plane when the centre is at about x = -0.18, before the
    // foot of the slope at x = 0, which is why the final x must be negative.
    CharacterBody body(world, hero_at({-3, HALF + 0.01, 0}));
    body.settings().max_floor_angle = 45.0 * PI / 180.0;
    settle(body, {0, 1, 0});
    const double y0 = body.position().y;
    bool wall = false;
    glm::dvec3 v(0.0);
    for (int i = 0; i < 120; ++i) {
        // Merely removing the part of 4.8 m/s along the slope's normal would leave 1.2 m/s
        // forwards and 2.1 m/s upwards, and the body would climb. The checks on v and on the
        // height rule that out.
        v = body.move_and_slide({4.8, -0.1, 1.0}, {0, 1, 0}, DT);
        // One wall contact during the walk is enough, but the floor contact must hold at each
        // step.
        wall = wall || body.is_on_wall();
        EXPECT_TRUE(body.is_on_floor()) << "step " << i;
    }
    EXPECT_TRUE(wall);
    EXPECT_LT(body.position().y - y0, 0.01);
    EXPECT_LT(body.position().x, 0.0);
    EXPECT_LT(v.y, 1e-3) << "no speed up the slope is handed back";
    EXPECT_NEAR(v.x, 0.0, 1e-3);
    EXPECT_NEAR(v.z, 1.0, 1e-3) << "the part along the foot of the slope is kept";
}

TEST(CharacterFloor, snap_follows_a_step_down_while_walking) {
    struct Case { double snap; bool stays_on_floor; };
    // The snap length equals the drop of 0.3 m, the least that can reach the lower floor. The case
    // without snap must leave the floor, which shows that snapping makes the difference.
    const Case cases[] = {{0.3, true}, {0.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "snap " << c.snap);
        PhysicsWorld world;
        world.add_triangle_soup(soup(step_down(0.3)));
        CharacterBody body(world, hero_at({-3, HALF + 0.01, 0}));
        body.settings().floor_snap_length = c.snap;
        body.settings().max_floor_angle = 50.0 * PI / 180.0;
        settle(body, {0, 1, 0});
        int airborne = 0;
        glm::dvec3 v(0.0);
        for (int i = 0; i < 90; ++i) {  // 7.2 m: over the edge at x = 0
            // On the floor the vertical speed restarts at a light press. In the air it continues
            // from the returned velocity, since a constant -0.1 m/s would take 3 s to fall 0.3 m.
            const double vy = body.is_on_floor() ? -0.1 : glm::dot(v, glm::dvec3(0, 1, 0)) - 24.0 * DT;
            v = body.move_and_slide({4.8, vy, 0}, {0, 1, 0}, DT);
            if (!body.is_on_floor()) ++airborne;
        }
        EXPECT_EQ(airborne == 0, c.stays_on_floor) << airborne << " steps off the floor";
        EXPECT_NEAR(body.position().y, HALF - 0.3, 0.01) << "down on the lower floor";
        EXPECT_GT(body.position().x, 3.0);
    }
}

TEST(CharacterFloor, resting_body_reads_as_on_the_floor_every_step) {
    struct Case { const char* name; double snap; glm::dvec3 velocity; };
    // The body needs a reason to find the floor again: either a press, which moves it 0.0017 m
    // into the floor per step, or a snap.
    const Case cases[] = {{"pressed, no snap", 0.0, {0, -0.1, 0}}, {"walking, no snap", 0.0, {3, -0.1, 0}},
                          {"still, snap", 0.3, {0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        world.add_triangle_soup(soup(flat_floor(10.0)));
        CharacterBody body(world, hero_at({0, HALF + 0.01, 0}));
        body.settings().floor_snap_length = c.snap;
        settle(body, {0, 1, 0});
        int off = 0;
        for (int i = 0; i < 120; ++i) {
            body.move_and_slide(c.velocity, {0, 1, 0}, DT);
            off += !body.is_on_floor();
        }
        EXPECT_EQ(off, 0);
        EXPECT_NEAR(body.position().y, HALF, 0.005);
    }
}

TEST(CharacterExceptions, excepted_bodies_are_passed_through) {
    PhysicsWorld world;
    world.add_triangle_soup(soup(flat_floor(10.0)));
    const BodyId crate = world.add_box({.placement = {{2, 1, 0}}, .half_extents = {0.5, 1, 2}});
    auto walk = [&](CharacterBody& body) {
        // Starting over from x = 0 makes the three walks comparable, as the second one ends beyond
        // the crate.
        body.set_position({0, HALF + 0.002, 0});
        settle(body, {0, 1, 0}, 2);
        for (int i = 0; i < 60; ++i) body.move_and_slide({4.8, -0.1, 0}, {0, 1, 0}, DT);
        return body.position().x;
    };
    CharacterBody body(world, hero_at({0, HALF + 0.01, 0}));
    EXPECT_NEAR(walk(body), 1.5 - RADIUS, 0.005) << "the crate blocks";
    body.add_collision_exception(crate);
    // Unhindered, 60 steps of 0.08 m end at x = 4.8, past the crate's far face at 2.5.
    EXPECT_GT(walk(body), 4.0) << "an excepted crate does not";
    EXPECT_TRUE(world.ray_cast({2, 5, 0}, {2, -5, 0})) << "queries still see it";
    body.remove_collision_exception(crate);
    EXPECT_NEAR(walk(body), 1.5 - RADIUS, 0.005);

    // Characters block each other unless excepted.
    CharacterBody other(world, hero_at({5, HALF + 0.01, 5}));
    // At z = 5 the path is clear of the crate, which ends at z = 2. Two equal bodies touch with
    // their centres 2 * RADIUS = 0.64 m apart, so the walk stops at x = 4.36.
    body.set_position({2.5, HALF + 0.01, 5});
    for (int i = 0; i < 60; ++i) body.move_and_slide({4.8, -0.1, 0}, {0, 1, 0}, DT);
    EXPECT_NEAR(body.position().x, 5.0 - 2 * RADIUS, 0.01);
}

TEST(CharacterDepenetration, pushes_out_of_a_floor_it_was_put_into) {
    PhysicsWorld world;
    world.add_triangle_soup(soup(flat_floor(10.0)));
    // The feet start 0.2 m under the floor, but the centre of the lower round end is still 0.12 m
    // above it, so the shortest way out is up. The point lies on the diagonal shared by two
    // triangles, and the upper limit below would catch a push counted once for each.
    CharacterBody body(world, hero_at({0.3, HALF - 0.2, 0.3}));
    body.move_and_slide({0, 0, 0}, {0, 1, 0}, DT);
    EXPECT_GT(body.position().y, HALF - 0.001);
    EXPECT_LT(body.position().y, HALF + 0.01);
    const auto contacts = world.body_contacts(body.id(), {});
    for (const BodyContact& c : contacts) EXPECT_GT(c.distance, -1e-3);
}

TEST(CharacterDegenerate, no_nan_from_any_push) {
    const double nan = std::nan(""), inf = INFINITY;
    struct Case { const char* name; glm::dvec3 velocity, up; double dt; };
    const Case cases[] = {
        {"zero velocity", {0, 0, 0}, {0, 1, 0}, DT},
        {"straight down into the floor", {0, -50, 0}, {0, 1, 0}, DT},
        {"straight up", {0, 50, 0}, {0, 1, 0}, DT},
        {"head-on into the wall, parallel to its normal", {0, 0, 30}, {0, 1, 0}, DT},
        {"into the corner of wall and floor", {0, -30, 30}, {0, 1, 0}, DT},
        {"up parallel to the wall", {0, -0.1, 0}, {0, 0, -1}, DT},
        {"zero up", {1, -0.1, 0}, {0, 0, 0}, DT},
        {"nan up", {1, -0.1, 0}, {nan, 0, 0}, DT},
        {"nan velocity", {nan, 0, 0}, {0, 1, 0}, DT},
        {"infinite velocity", {inf, -inf, 0}, {0, 1, 0}, DT},
        {"huge velocity", {0, -1e7, 1e7}, {0, 1, 0}, DT},
        {"zero dt", {1, 0, 0}, {0, 1, 0}, 0.0},
        {"negative dt", {1, 0, 0}, {0, 1, 0}, -DT},
        {"nan dt", {1, 0, 0}, {0, 1, 0}, nan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        world.add_triangle_soup(soup(flat_floor(10.0)));
        world.add_box({.placement = {{0, 1, 1.5}}, .half_extents = {10, 1, 0.5}});  // face at z = 1
        // The body starts 2 mm from both the wall and the floor, so the first step already has
        // contacts to resolve. Snapping is switched on so that it meets the odd inputs too.
        CharacterBody body(world, hero_at({0, HALF + 0.002, 1.0 - RADIUS - 0.002}));
        body.settings().floor_snap_length = 0.3;
        for (int i = 0; i < 5; ++i) {
            const glm::dvec3 v = body.move_and_slide(c.velocity, c.up, c.dt);
            EXPECT_TRUE(finite(v));
            EXPECT_TRUE(finite(body.position()));
            EXPECT_TRUE(finite(body.up()));
            // The stored up must stay a unit vector even when the one passed in is zero or NaN.
            EXPECT_NEAR(glm::length(body.up()), 1.0, 1e-9);
            EXPECT_TRUE(finite(body.floor_normal()));
            EXPECT_TRUE(finite(body.wall_normal()));
        }
        // The huge case asks for about 167 km in one step, so a move tested just at its end point
        // would land far beyond the 1 m thick wall.
        EXPECT_LT(body.position().z, 1.0 - RADIUS + 0.01) << "never through the wall";
        EXPECT_GT(body.position().y, HALF - 0.01) << "never through the floor";
    }
}
