// The hero's body on a hand-flattened patch of planet 0: jumps by gravity,
// walking, running and swimming speeds, knockback, ladders and the guards.
#include <cmath>

#include <gtest/gtest.h>

#include "hero_scene.h"

using engine::Key;

namespace {

constexpr double DT = engine::SceneTree::PHYSICS_DT;

// One scene for the whole suite: streaming and meshing take a while.
struct Patch {
    HeroScene s{1};
    BlockCell centre;
    int top = 0;
    // Runs inside the first test that calls patch(), so a failed EXPECT is reported there. gtest
    // does not allow ASSERT in a constructor because it returns a value. The floor layer is three
    // below the spawn cell.
    Patch() {
        EXPECT_TRUE(s.run_until_idle());
        centre = s.spawn_cell();
        top = centre.y - 3;
        s.flatten(centre, top, 7);
    }
};

// Built on the first call and never deleted, so no destructor runs at program exit. The tests
// share this world and this hero: a test that changes gravity, blocks, held keys or ladder zones
// affects the ones after it.
Patch& patch() {
    static Patch* p = new Patch();  // lives for the test program
    return *p;
}

// Held keys stay in the shared scene's input, so they are let go here, and one frame is run for
// the hero to act on the release before the next test.
void release_all(HeroScene& s) {
    for (Key k : {Key::W, Key::A, Key::S, Key::D, Key::SHIFT, Key::SPACE, Key::CTRL}) s.key(k, false);
    s.frame();
}

}  // namespace

TEST(PlayerMove, jump_apex_follows_the_gravity_factor) {
    Patch& p = patch();
    HeroScene& s = p.s;
    struct Case {
        double g, apex, start_speed;
    };
    // With factor g the apex scales by 1/sqrt(g) and the start speed by the fourth root of g. For
    // g = 2: 1.40 / 1.414 = 0.99 and 8.2 * 1.189 = 9.75. This agrees with apex = v * v / (2 *
    // gravity * g).
    const Case cases[] = {{1.0, 1.40, 8.2}, {2.0, 0.99, 9.75}, {0.5, 1.98, 6.90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.g);
        s.world->planet_g = c.g;
        s.stand(p.centre, p.top);
        ASSERT_TRUE(s.player->body()->is_on_floor());
        const double r0 = s.radius();
        s.key(Key::SPACE, true);
        s.frame();
        s.key(Key::SPACE, false);
        // The speed is read after a step in which gravity has already acted, so that step's loss,
        // gravity * g * DT, is added back to get the take-off speed.
        EXPECT_NEAR(s.vertical_speed() + s.player->gravity * c.g * DT, c.start_speed, 0.01);
        double top = r0;
        // The loop has to outlast the longest flight, the one at factor 0.5, because the hero must
        // be back on the floor when it ends.
        for (int k = 0; k < 240; ++k) {
            s.frame();
            top = std::max(top, s.radius());
        }
        EXPECT_NEAR(top - r0, c.apex, c.apex * 0.02);
        EXPECT_TRUE(s.player->body()->is_on_floor());
    }
    // The world is shared, so the factor goes back to 1; the speeds and falls in later tests would
    // otherwise run under 0.5.
    s.world->planet_g = 1.0;
    release_all(s);
}

TEST(PlayerMove, walk_and_run_speeds_and_stopping_on_release) {
    Patch& p = patch();
    HeroScene& s = p.s;
    struct Case {
        bool run;
        double slow;
        double speed;
    };
    // The third row is a walk with 5 seconds of slowing left, far longer than the six frames
    // measured: 4.8 * 0.45 = 2.16 m/s. The zeros in the other rows clear any slowing still
    // running.
    const Case cases[] = {{false, 0.0, 4.8}, {true, 0.0, 7.6}, {false, 5.0, 4.8 * 0.45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        s.stand(p.centre, p.top);
        s.player->life().survival.damage.set_slow_left(c.slow);
        if (c.run) s.key(Key::SHIFT, true);
        s.key(Key::W, true);
        const glm::dvec3 from = s.player->position_d();
        s.frames(6);
        EXPECT_NEAR(s.ground_speed(), c.speed, 1e-4);
        // The distance equals full speed times all six steps, so the hero has to reach its speed
        // in the first step; a gradual start would fall short.
        EXPECT_NEAR(glm::distance(from, s.player->position_d()), c.speed * 6 * DT, 0.01);
        s.key(Key::W, false);
        s.key(Key::SHIFT, false);
        s.frame();
        EXPECT_NEAR(s.ground_speed(), 0.0, 1e-9) << "no inertia along the ground";
    }
    // A quick tap between two frames still moves the hero for one step.
    s.player->life().survival.damage.set_slow_left(0.0);
    s.stand(p.centre, p.top);
    const glm::dvec3 from = s.player->position_d();
    s.tap(Key::D);
    s.frame();
    EXPECT_NEAR(glm::distance(from, s.player->position_d()), 4.8 * DT, 1e-3);
    s.player->life().survival.damage.set_slow_left(0.0);
    release_all(s);
}

TEST(PlayerMove, walks_across_chunk_borders_on_the_floor) {
    Patch& p = patch();
    HeroScene& s = p.s;
    // The spawn column is the corner of four chunks: walk from one to the one diagonally across.
    const BlockCell from{p.centre.face, p.centre.i - 5, p.centre.j - 5, p.top};
    s.stand(from, p.top);
    // Only the direction to the goal is used. The walk ends after 90 frames, not on arrival.
    const glm::dvec3 goal = HeroScene::standing_on({p.centre.face, p.centre.i + 5, p.centre.j + 5, p.top}, p.top);
    const glm::dvec3 start = s.player->position_d();
    s.player->look().set_forward(goal - start);
    // The straight line to the goal is a chord and not quite level; apply_basis brings the facing
    // back into the tangent plane at the hero's feet.
    s.player->apply_basis();
    s.key(Key::W, true);
    s.frames(90);
    s.key(Key::W, false);
    s.frame();
    EXPECT_NEAR(glm::distance(start, s.player->position_d()), 4.8 * 90 * DT, 0.05);
    EXPECT_TRUE(s.player->body()->is_on_floor());
    EXPECT_NEAR(s.radius(), glm::length(start), 0.01) << "level ground: neither sinking nor climbing";
    // Dividing by 16 gives the chunk index along i. With centre.i = 32 the walk starts in cell 27,
    // chunk 1, and must end in chunk 33 / 16 = 2.
    EXPECT_EQ(Geom::block_at(s.player->position_d()).i / 16, (p.centre.i + 1) / 16);
}

TEST(PlayerMove, swimming_speeds_sinking_and_rising) {
    Patch& p = patch();
    HeroScene& s = p.s;
    // A pool three cells deep in the middle of the patch.
    for (int di = -4; di <= 4; ++di)
        for (int dj = -4; dj <= 4; ++dj)
            for (int y = p.top - 2; y <= p.top; ++y)
                s.world->set_block_ijy(p.centre.face, p.centre.i + di, p.centre.j + dj, y, Vox::WATER);
    // Block edits are followed by a wait until the scene is idle, so the hero is not moved while
    // the changed chunks are still being rebuilt.
    ASSERT_TRUE(s.run_until_idle());
    // Half a metre below where the hero would stand on the top layer puts the body into the water.
    // The frame after it lets the motion state notice.
    s.player->set_position_d(HeroScene::standing_on(p.centre, p.top) - s.up() * 0.5);
    s.player->velocity = glm::dvec3(0.0);
    s.frame();
    ASSERT_TRUE(s.player->motion().swimming());
    // Sinking is capped at 3 m/s.
    s.player->velocity = -s.up() * 10.0;
    s.frame();
    EXPECT_GE(s.vertical_speed(), -3.0 - 1e-9);
    struct Case {
        bool run;
        double speed;
    };
    // Both speeds are 0.6 of those on land: 4.8 * 0.6 = 2.88 and 7.6 * 0.6 = 4.56.
    for (const Case c : {Case{false, 2.88}, Case{true, 4.56}}) {
        // Water fills layers top - 2 to top, so top - 3 is the pool's bottom. Starting 0.3 above
        // it in each row keeps the hero off the floor and undoes the drift of the row before.
        s.player->set_position_d(HeroScene::standing_on(p.centre, p.top - 3) + s.up() * 0.3);
        if (c.run) s.key(Key::SHIFT, true);
        s.key(Key::W, true);
        s.frames(2);
        EXPECT_NEAR(s.ground_speed(), c.speed, 1e-4) << c.run;
        release_all(s);
    }
    // Jump held: a steady 4.2 m/s upward.
    s.player->set_position_d(HeroScene::standing_on(p.centre, p.top - 3) + s.up() * 0.3);
    s.key(Key::SPACE, true);
    s.frames(3);
    EXPECT_NEAR(s.vertical_speed(), 4.2, 1e-6);
    release_all(s);
    // Dry the pool again for the other cases.
    for (int di = -4; di <= 4; ++di)
        for (int dj = -4; dj <= 4; ++dj)
            for (int y = p.top - 2; y <= p.top; ++y)
                s.world->set_block_ijy(p.centre.face, p.centre.i + di, p.centre.j + dj, y, Vox::STONE);
    ASSERT_TRUE(s.run_until_idle());
}

TEST(PlayerMove, knockback_fades_over_its_time) {
    Patch& p = patch();
    HeroScene& s = p.s;
    s.stand(p.centre, p.top);
    s.player->life().survival.damage.set_knock(s.player->look().forward() * 6.0, Player::KNOCK_TIME);
    s.frame();
    // The push fades linearly and one step has already been taken off. If KNOCK_TIME were ten
    // steps long, 6.0 would read 5.4 here.
    EXPECT_NEAR(s.ground_speed(), 6.0 * (Player::KNOCK_TIME - DT) / Player::KNOCK_TIME, 1e-4);
    s.frames(int(std::ceil(Player::KNOCK_TIME / DT)));
    EXPECT_NEAR(s.ground_speed(), 0.0, 1e-9);
    // A degenerate push never puts NaN into the body.
    s.player->life().survival.damage.set_knock(glm::dvec3(std::nan(""), INFINITY, 0.0), 0.2);
    s.frames(3);
    const glm::dvec3 pos = s.player->position_d();
    EXPECT_TRUE(std::isfinite(pos.x) && std::isfinite(pos.y) && std::isfinite(pos.z));
    EXPECT_TRUE(std::isfinite(s.vertical_speed()));
    // Zero time left ends the bad push, so it cannot carry over into later tests.
    s.player->life().survival.damage.set_knock(s.player->life().survival.damage.knock(), 0.0);
}

// Zones are counted, as two may overlap: after two entries and one leave the hero is still on a
// ladder, and only the second leave takes it off.
TEST(PlayerMove, ladder_zones_count_entries_and_set_the_climb) {
    Patch& p = patch();
    HeroScene& s = p.s;
    Player& h = *s.player;
    h.set_ladder(true);
    h.set_ladder(true);
    h.set_ladder(false);
    EXPECT_TRUE(h.on_ladder);
    h.set_ladder(false);
    EXPECT_FALSE(h.on_ladder);
    h.set_ladder(false);
    // The extra leave counted no zone below none: one entry is a ladder again.
    h.set_ladder(true);
    EXPECT_TRUE(h.on_ladder);
    h.set_ladder(false);

    s.stand(p.centre, p.top);
    h.set_position_d(h.position_d() + s.up() * 2.0);  // up the ladder, off the floor
    h.set_ladder(true);
    struct Case {
        Key key;
        double vy;
    };
    const Case cases[] = {{Key::UNKNOWN, 0.0}, {Key::CTRL, -2.6}, {Key::SHIFT, -6.0}, {Key::SPACE, 3.4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.key));
        // Each row starts from a fall of 5 m/s, so the 0.0 expected with no key shows that the
        // ladder stops the fall, not that the hero was already at rest.
        h.velocity = s.up() * -5.0;
        if (c.key != Key::UNKNOWN) s.key(c.key, true);
        h.frame(DT);
        EXPECT_NEAR(s.vertical_speed(), c.vy, 1e-9);
        if (c.key != Key::UNKNOWN) s.key(c.key, false);
    }
    h.set_ladder(false);
    release_all(s);
}

TEST(PlayerMove, unstuck_lifts_to_the_first_two_cell_gap) {
    Patch& p = patch();
    HeroScene& s = p.s;
    const BlockCell c{p.centre.face, p.centre.i + 3, p.centre.j - 2, 40};
    // The column is stone in 40 to 44, air in 45 and 46, and stone again above. A hero put inside
    // layer 40 must come out standing in layer 45.
    for (int y = 40; y <= 44; ++y) ASSERT_TRUE(s.world->set_block_ijy(c.face, c.i, c.j, y, Vox::STONE));
    for (int y = 45; y <= 46; ++y) ASSERT_TRUE(s.world->set_block_ijy(c.face, c.i, c.j, y, Vox::AIR));
    for (int y = 47; y <= 50; ++y) ASSERT_TRUE(s.world->set_block_ijy(c.face, c.i, c.j, y, Vox::STONE));
    ASSERT_TRUE(s.run_until_idle());
    const glm::dvec3 dir = Geom::direction(c.face, c.i + 0.5, c.j + 0.5);
    s.player->set_position_d(dir * (Geom::layer_radius(40) + 0.5));
    s.frame();
    EXPECT_NEAR(s.radius(), Geom::layer_radius(45) + 1.05, 0.01);
    // Without a gap within 12 layers the hero stays.
    for (int y = 45; y <= 46; ++y) s.world->set_block_ijy(c.face, c.i, c.j, y, Vox::STONE);
    // A search of 12 layers from 40 ends at 52. Stone up to 60 reaches well past that, so open
    // space higher up cannot be taken for the gap.
    for (int y = 51; y <= 60; ++y) s.world->set_block_ijy(c.face, c.i, c.j, y, Vox::STONE);
    ASSERT_TRUE(s.run_until_idle());
    s.player->set_position_d(dir * (Geom::layer_radius(40) + 0.5));
    s.player->velocity = glm::dvec3(0.0);
    s.frame();
    EXPECT_LT(s.radius(), Geom::layer_radius(41));
}

TEST(PlayerMove, falling_below_the_fell_through_radius_returns_to_spawn) {
    Patch& p = patch();
    HeroScene& s = p.s;
    const glm::dvec3 dir = Geom::direction(p.centre.face, p.centre.i + 40.5, p.centre.j + 0.5);
    struct Case {
        double r;
        bool back;
    };
    // The two radii lie one metre either side of the limit. One frame is enough for the return,
    // and it must also clear the velocity.
    for (const Case c : {Case{2909.0, true}, Case{2911.0, false}}) {
        SCOPED_TRACE(c.r);
        s.player->set_position_d(dir * c.r);
        s.player->velocity = glm::dvec3(0.0);
        s.frame();
        const double to_spawn = glm::distance(s.player->position_d(), s.world->get_spawn_position());
        EXPECT_EQ(to_spawn < 0.5, c.back) << to_spawn;
        if (c.back) {
            EXPECT_NEAR(glm::length(s.player->velocity), 0.0, 1e-9);
        }
    }
}

TEST(PlayerFacing, stays_in_the_tangent_plane_near_the_pole_and_pitch_stops) {
    Patch& p = patch();
    HeroScene& s = p.s;
    Player& h = *s.player;
    const glm::dvec3 saved = h.position_d();
    struct Case {
        glm::dvec3 pos;
    };
    // On the axis through the poles a fixed reference direction can line up with up and leave no
    // tangent part. The last case sits almost at the planet's centre, where up comes from a very
    // short vector.
    const Case cases[] = {{{0.0, 3010.0, 0.0}}, {{0.5, 3010.0, 0.2}}, {{0.0, -3010.0, 0.0}}, {{0.0, 0.01, 0.0}}};
    for (const Case& c : cases) {
        h.set_position_d(c.pos);
        h.init_facing();
        const glm::dvec3 u = h.up_vector();
        EXPECT_NEAR(glm::dot(h.look().forward(), u), 0.0, 1e-9);
        EXPECT_NEAR(glm::length(h.look().forward()), 1.0, 1e-9);
        // Facing turned onto up (a roll, a teleport): a fresh facing, not a broken basis.
        h.look().set_forward(u);
        h.apply_basis();
        EXPECT_NEAR(glm::dot(h.look().forward(), u), 0.0, 1e-9);
        EXPECT_TRUE(std::isfinite(h.look().forward().x));
        h.turn_view({100.0, 0.0}, 0.01);
        EXPECT_NEAR(glm::dot(h.look().forward(), h.up_vector()), 0.0, 1e-9);
    }
    // 1e6 * 0.01 is far beyond either stop. The limit of 1.5 is just short of a right angle
    // (1.5708), so the view never lines up with the vertical.
    h.turn_view({0.0, -1e6}, 0.01);
    EXPECT_DOUBLE_EQ(h.look().pitch(), 1.5);
    h.turn_view({0.0, 1e6}, 0.01);
    EXPECT_DOUBLE_EQ(h.look().pitch(), -1.5);
    h.turn_view({std::nan(""), 0.0}, 0.01);
    EXPECT_TRUE(std::isfinite(h.look().forward().x));
    h.look().set_pitch(0.0);
    h.set_position_d(saved);
    // Up depends on position, so the facing is rebuilt after the hero is put back, not before.
    h.init_facing();
}

TEST(PlayerTarget, view_ray_finds_the_aimed_block_and_the_cell_before_it) {
    Patch& p = patch();
    HeroScene& s = p.s;
    Player& h = *s.player;
    s.stand(p.centre, p.top);
    h.look().set_pitch(-1.5);  // straight down at the floor
    h.apply_basis();
    h.update_target();
    ASSERT_TRUE(h.look().target().has_value());
    EXPECT_EQ(h.look().target()->id, Vox::STONE);
    EXPECT_EQ(h.look().target()->block.y, p.top);
    // prev is the last cell the ray crossed before the hit; looking down, that is the air cell
    // resting on the floor block.
    EXPECT_EQ(h.look().target()->prev.y, p.top + 1);
    h.look().set_pitch(1.5);  // the sky: nothing within reach
    h.apply_basis();
    h.update_target();
    EXPECT_FALSE(h.look().target().has_value());
    h.look().set_pitch(0.0);
    h.apply_basis();
}
