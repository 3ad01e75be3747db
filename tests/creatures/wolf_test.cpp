/*
 * Steps an AnimalLife over a flat world at sixty steps a second and checks what the wolves in it
 * do: their state, where they move, and the hits, drops and net requests they leave behind. Forest
 * joins the world and the animals; a test places the hero through world.hero_at and sets day or
 * night through world.sun, runs some seconds, then compares. Where a duration matters, the run is
 * split just before and just after it. The looks test runs no physics: it enters a state and calls
 * sync until the pose has settled.
 */
#include "creatures/wolf.h"

#include <cmath>

#include <gtest/gtest.h>

#include "creatures/animal_life.h"
#include "creatures/box_figure.h"
#include "creatures/model_figure.h"
#include "creatures/model_shelf.h"
#include "creatures/wolf_look.h"
#include "creatures/flat_life.h"
#include "world/fake_object_net.h"

namespace {

constexpr double DT = 1.0 / 60.0;

// life is handed the address of world, so world is declared first: it is built before life and
// destroyed after it. Do not copy or move a Forest, as the pointer would still name the old world.
struct Forest {
    FlatLife world;
    AnimalLife life;
    Forest() {
        life.set_world(&world);
        life.set_world_seed(99);
    }
    // A unit vector square to the up direction at the point, so a short way along it stays nearly
    // level. The point must not lie on the x axis, where the cross product is zero.
    glm::dvec3 side(const glm::dvec3& at) const { return glm::normalize(glm::cross(at, glm::dvec3(1, 0, 0))); }
    void run(double s) {
        // Adding a half rounds to the nearest whole step, so 0.5 s is 30 steps even if the
        // division lands just under 30.
        for (int n = 0; n < int(s / DT + 0.5); ++n) life.physics_step(DT);
    }
};

}  // namespace

TEST(Wolf, a_sleeping_wolf_that_is_hurt_wakes_angry_and_runs_at_the_player) {
    Forest f;
    Wolf* w = f.life.spawn_wolf(FlatLife::ground(2000.5, 2000.5));
    f.world.hero_at = w->position() + f.side(w->position()) * 10.0;
    w->enter(Wolf::SLEEP);
    w->take_damage(1, *f.world.hero_at);
    f.life.physics_step(DT);
    EXPECT_EQ(w->state, Wolf::ANGRY);
    const double before = glm::length(*f.world.hero_at - w->position());
    f.run(0.5);
    // The hero stands still, so closing more than 2 m in half a second takes over 4 m/s.
    EXPECT_LT(glm::length(*f.world.hero_at - w->position()), before - 2.0);
}

TEST(Wolf, an_angry_wolf_bites_the_nearest_player_and_another_players_bite_goes_through_the_server) {
    enum Online { OFFLINE, REMOTE_NEAREST, HERO_NEAREST, NOBODY_NAMED };
    struct Case {
        const char* what;
        Online online;
        bool hero_bitten;
    };
    const Case cases[] = {
        {"offline: the hero", OFFLINE, true},
        {"online: another player nearer", REMOTE_NEAREST, false},
        {"online: the hero nearer", HERO_NEAREST, true},
        {"online: no body named, the hero", NOBODY_NAMED, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Forest f;
        FakeObjectNet net;
        Wolf* w = f.life.spawn_wolf(FlatLife::ground(2000.5, 2000.5));
        const glm::dvec3 side = f.side(w->position());
        // The hero and the other player stand 6 m away on opposite sides, so distance alone cannot
        // decide between them: online, the body in net.nearest does.
        f.world.hero_at = w->position() + side * 6.0;
        const glm::dvec3 other = w->position() - side * 6.0;
        if (c.online != OFFLINE) {
            f.life.net_mobs().net = &net;
            f.life.net_mobs().planet = [] { return 0; };
            f.life.net_mobs().add_mirrored(*w, 99, true);
        }
        // Peer 7 is the other player and peer 0 the local hero. NOBODY_NAMED sets neither, and the
        // hero is then the prey.
        if (c.online == REMOTE_NEAREST) net.nearest = ObjectNet::PlayerBody{other, 7};
        if (c.online == HERO_NEAREST) net.nearest = ObjectNet::PlayerBody{*f.world.hero_at, 0};
        w->hurt_feedback(w->position() + side);
        // Long enough for the 6 m run and one bite, too short for a second one.
        f.run(1.5);
        EXPECT_EQ(w->state, Wolf::ANGRY);
        EXPECT_EQ(f.world.hero_hits.size(), c.hero_bitten ? 1u : 0u);
        const glm::dvec3 goal = c.hero_bitten ? *f.world.hero_at : other;
        EXPECT_LT(glm::length(goal - w->position()), Wolf::BITE_RANGE);
        if (c.hero_bitten) {
            EXPECT_EQ(net.count("ask_mob_attack"), 0);
            continue;
        }
        // One bite on the other player, from where the wolf stood.
        ASSERT_EQ(net.count("ask_mob_attack"), 1);
        const FakeObjectNet::Ask& bite = net.asks.back();
        EXPECT_EQ(bite.args[0].as_int(), 7);
        EXPECT_DOUBLE_EQ(bite.args[1].as_real(), Wolf::BITE_DAMAGE);
        EXPECT_LT(glm::length(glm::dvec3(bite.args[2].as_vector()) - other), Wolf::BITE_RANGE);
    }
}

TEST(Wolf, growls_at_four_metres_while_backing_off_at_walking_pace) {
    Forest f;
    Wolf* w = f.life.spawn_wolf(FlatLife::ground(2000.5, 2000.5));
    f.world.hero_at = w->position() + f.side(w->position()) * 3.0;
    const glm::dvec3 p0 = w->position();
    f.run(0.5);
    EXPECT_EQ(w->state, Wolf::GROWL);
    // Half a second at 0.8 of walking pace, with 5 cm of slack.
    EXPECT_NEAR(glm::length(w->position() - p0), 0.8 * Wolf::WALK * 0.5, 0.05);
    // Once 4 m away the growl ends.
    f.run(0.5);
    EXPECT_NE(w->state, Wolf::GROWL);
    EXPECT_NEAR(glm::length(*f.world.hero_at - w->position()), Wolf::GROWL_DIST, 0.05);
}

TEST(Wolf, hunts_by_day_bites_once_and_eats_but_not_at_night) {
    for (bool night : {false, true}) {
        Forest f;
        const glm::dvec3 at = FlatLife::ground(2000.5, 2000.5);
        Chicken* hen = f.life.spawn_chicken({4, 125, 125}, at + f.side(at) * 10.0, 101);
        ASSERT_NE(hen, nullptr);
        hen->variant_set = true;
        Wolf* w = f.life.spawn_wolf(at);
        // Hunger, hen and distances are the same in both runs, so the sun alone decides whether
        // the wolf hunts.
        w->set_hunger(0.0);
        f.world.sun = night ? -1.0 : 1.0;
        // 150 m keeps the hero far from the hunt, yet inside the 170 m beyond which a wolf is
        // freed.
        f.world.hero_at = at + f.side(at) * -150.0;
        bool ate = false;
        // Up to 12 s, ending on the very step the wolf starts to eat, so the eating time below is
        // counted from there.
        for (int n = 0; n < 60 * 12 && !ate; ++n) {
            f.life.physics_step(DT);
            ate = w->state == Wolf::EAT;
        }
        EXPECT_EQ(ate, !night);
        if (!night) {
            EXPECT_TRUE(hen->dead() || hen->removed() || hen->health < 3);
            // The meal lasts about 8 s: still going after 7.9 s, over by 8.1 s.
            f.run(7.9);
            EXPECT_EQ(w->state, Wolf::EAT);
            f.run(0.2);
            EXPECT_EQ(w->state, Wolf::SIT);
        }
    }
}

TEST(Wolf, a_howl_gives_a_nearby_pack_mate_a_short_howl_timer) {
    Forest f;
    f.world.sun = -1.0;
    const glm::dvec3 at = FlatLife::ground(2000.5, 2000.5);
    f.world.hero_at = at + f.side(at) * 60.0;
    Wolf* a = f.life.spawn_wolf(at);
    std::vector<Wolf*> mates;
    for (int n = 0; n < 8; ++n) mates.push_back(f.life.spawn_wolf(at + f.side(at) * (20.0 + n)));
    for (Wolf* m : mates) m->enter(Wolf::SLEEP);
    // No physics step follows, so the mates' howl timers have to change inside enter itself.
    a->enter(Wolf::HOWL);
    int answered = 0;
    for (Wolf* m : mates) answered += m->howl_left() <= 3.0 ? 1 : 0;
    EXPECT_GT(answered, 0);  // each answers with chance 0.6
    EXPECT_LT(answered, 8);
}

TEST(Wolf, a_killed_wolf_leaves_one_or_two_pelts_and_lies_three_seconds) {
    Forest f;
    const glm::dvec3 at = FlatLife::ground(2000.5, 2000.5);
    f.world.hero_at = at + f.side(at) * 10.0;
    Wolf* w = f.life.spawn_wolf(at);
    w->take_damage(10, *f.world.hero_at);
    EXPECT_EQ(w->state, Wolf::DEAD);
    ASSERT_EQ(f.world.drops.size(), 1u);
    EXPECT_EQ(f.world.drops[0].second, ItemIds::WOLF_PELT);
    // The body is still listed at 2.9 s and gone by 3.1 s, so w must not be used after the second
    // run.
    f.run(2.9);
    EXPECT_EQ(f.life.wolves().size(), 1u);
    f.run(0.2);
    EXPECT_TRUE(f.life.wolves().empty());
}

TEST(Wolf, is_freed_when_the_player_is_more_than_170_metres_away) {
    Forest f;
    const glm::dvec3 at = FlatLife::ground(2000.5, 2000.5);
    f.life.spawn_wolf(at);
    f.world.hero_at = at + f.side(at) * 175.0;
    f.run(2.1);
    EXPECT_TRUE(f.life.wolves().empty());
}

TEST(Wolf, the_wolf_roll_makes_the_same_wolf_in_the_same_chunks_near_trees) {
    // Logs everywhere above the ground, so every wolf chunk qualifies.
    struct Woods : FlatLife {
        int block_ijy(int f, int i, int j, int y) const override {
            return y == TOP + 2 ? Vox::LOG : FlatLife::block_ijy(f, i, j, y);
        }
    };
    Woods wa, wb;
    AnimalLife a, b;
    a.set_world(&wa);
    b.set_world(&wb);
    a.set_world_seed(5);
    b.set_world_seed(5);
    int made = 0;
    for (int ci = 0; ci < 200; ++ci) {
        const Wolf* x = a.maybe_wolf({4, ci, 130});
        const Wolf* y = b.maybe_wolf({4, ci, 130});
        // Both are null or neither is, so past this line y can be read wherever x can.
        ASSERT_EQ(x == nullptr, y == nullptr);
        if (!x) continue;
        ++made;
        EXPECT_EQ(x->position(), y->position());
        // Only a is asked again, so the refused repeat must also leave the later chunks as they
        // were, or a and b would drift apart.
        EXPECT_EQ(a.maybe_wolf({4, ci, 130}), nullptr);  // one wolf per chunk
    }
    EXPECT_GT(made, 0);
    EXPECT_LE(made, 30);
}

TEST(WolfLook, the_model_sits_howls_sleeps_and_lies_on_its_side_by_state_and_boxes_stand_in_without_it) {
    struct Case {
        Wolf::State state;
        double body_pitch, body_roll, body_drop;  // the body's turn from rest and how far it sank
        // Radians from rest; a positive angle swings the foot forwards, to the nose's side at -z.
        double front_legs, back_legs;
    };
    const Case cases[] = {
        {Wolf::SIT, 0.55, 0.0, 0.22, -0.55, 0.85},
        {Wolf::HOWL, 0.55, 0.0, 0.22, -0.55, 0.85},
        {Wolf::SLEEP, 0.0, 0.0, 0.36, 1.45, 1.35},
        {Wolf::DEAD, 0.0, 1.45, 0.38, 0.0, 0.0},
    };
    ModelShelf shelf;
    const auto model = shelf.get(WolfLooks::MODEL, "Body");
    ASSERT_NE(model, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.state));
        Forest f;
        Wolf* w = f.life.spawn_wolf(FlatLife::ground(2000.5, 2000.5));
        w->enter(c.state);
        engine::Node3D holder("Holder");
        WolfLooks looks;
        looks.model = model;
        // Two seconds of frames give the pose time to settle. No physics step runs, so the wolf
        // stays in the state it entered.
        for (int n = 0; n < 120; ++n) looks.sync(holder, {w}, DT);
        const ModelFigure* fig = looks.figure_of(w);
        ASSERT_NE(fig, nullptr);
        EXPECT_TRUE(fig->complete());
        const engine::Node3D* body = fig->part(WolfLooks::BODY);
        // The model's body stands level at rest: its turn now is the pose's.
        const glm::vec3 nose = body->basis * glm::vec3(0, 0, -1), up = body->basis * glm::vec3(0, 1, 0);
        // The nose is a unit vector, so its height is the sine of the pitch: 0.55 rad lifts it to
        // about 0.52.
        EXPECT_NEAR(std::asin(double(nose.y)), c.body_pitch, 0.03);
        // A roll of r turns up into (-sin r, cos r), so this gives back r; at 1.45 rad the wolf
        // lies almost flat.
        EXPECT_NEAR(std::atan2(-double(up.x), double(up.y)), c.body_roll, 0.03);
        EXPECT_NEAR(double(fig->rest_position(WolfLooks::BODY).y - body->position.y), c.body_drop, 0.02);
        const auto pitch = [&](WolfLooks::Part p) {
            const glm::vec3 down = fig->part(p)->basis * glm::vec3(0, -1, 0);
            // At rest the leg points to (0, -1, 0), which gives atan2(0, 1) = 0.
            return std::atan2(-double(down.z), -double(down.y));
        };
        EXPECT_NEAR(pitch(WolfLooks::LEG_FL), c.front_legs, 0.05);
        EXPECT_NEAR(pitch(WolfLooks::LEG_BR), c.back_legs, 0.05);
    }
    // Without the model file a wolf is the grey box figure.
    Forest f;
    Wolf* w = f.life.spawn_wolf(FlatLife::ground(2000.5, 2000.5));
    engine::Node3D holder("Holder");
    WolfLooks looks;
    looks.sync(holder, {w}, DT);
    EXPECT_EQ(looks.figure_of(w), nullptr);
    ASSERT_EQ(holder.child_count(), 1);
    EXPECT_NE(dynamic_cast<BoxFigure*>(holder.children()[0]), nullptr);
}
