/*
 * Steps a Flytrap 60 times a second against a fake prey that records bites and a fake host that
 * records drops. A test places the prey, steps the plant until a snap begins, and may move the
 * prey or strike the plant before the jaws close. Cooldowns carry over between steps, so the order
 * of standing, running and striking decides the outcome. The last test puts the plant in a scene
 * tree and measures its head and petals.
 */
#include "creatures/flytrap.h"

#include <cmath>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "creatures/fake_flytrap_host.h"
#include "creatures/flat_life.h"
#include "creatures/model_shelf.h"
#include "engine/scene/scene_tree.h"
#include "world/fake_prey.h"

namespace {

constexpr double DT = 1.0 / 60.0;

// The trap holds pointers to the hero and host of its own Bed, so a Bed must not be copied or
// moved once built.
struct Bed {
    FakePrey hero;
    Flytrap trap;
    glm::dvec3 at = FlatLife::ground(2000.5, 2000.5);
    glm::dvec3 side = glm::normalize(glm::cross(at, glm::dvec3(1, 0, 0)));
    FakeFlytrapHost host;
    Bed() {
        trap.set_place(at);
        trap.align_to_surface();
        trap.player = &hero;
        trap.host = &host;
        stand(10.0);
        run(1.0);  // the first cooldown runs out
    }
    void stand(double metres) { hero.feet = at + side * metres; }
    void run(double s) {
        // Adding 0.5 rounds to the nearest step: run(DT) is one step and run(0.6) is 36, whatever
        // the division loses. The clock moves before the plant does, so a bite bears the time of
        // the step that made it.
        for (int n = 0; n < int(s / DT + 0.5); ++n) {
            hero.clock += DT;
            trap.step(DT);
        }
    }
};

}  // namespace

TEST(Flytrap, snaps_inside_2_3_m_and_a_snap_bites_inside_2_6_m_for_8_holding_the_legs) {
    struct Case {
        const char* what;
        double stand, then;  // metres when the snap starts, and when its jaws close
        bool snaps, bites;
    };
    const Case cases[] = {
        {"2.4 m: no snap", 2.4, 2.4, false, false},
        {"2.2 m then 2.5 m: bitten", 2.2, 2.5, true, true},
        {"2.2 m then 2.7 m: missed", 2.2, 2.7, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bed b;
        b.stand(c.stand);
        // One step is enough to start the snap, as the first cooldown ran out in the constructor.
        // The prey then moves while the jaws are still open, so the start and the bite are judged
        // at different distances.
        b.run(DT);
        EXPECT_EQ(b.trap.snapping(), c.snaps);
        b.stand(c.then);
        b.run(0.6);
        ASSERT_EQ(b.hero.bites.size(), c.bites ? 1u : 0u);
        if (!c.bites) continue;
        EXPECT_DOUBLE_EQ(b.hero.bites[0].amount, Flytrap::BITE_DAMAGE);
        EXPECT_DOUBLE_EQ(b.hero.slowed, Flytrap::HOLD_SLOW);
        EXPECT_EQ(b.hero.why, "Цветок-ловушка схватил за ногу!");
        EXPECT_EQ(b.hero.causes.back(), "Мухоловка");
    }
}

TEST(Flytrap, a_hero_who_stays_close_is_bitten_every_1_8_seconds) {
    Bed b;
    b.stand(1.5);
    b.run(6.0);
    ASSERT_GE(b.hero.bites.size(), 3u);
    for (size_t k = 1; k < b.hero.bites.size(); ++k)
        EXPECT_NEAR(b.hero.bites[k].t - b.hero.bites[k - 1].t, Flytrap::SNAP_EVERY, 2 * DT);
}

TEST(Flytrap, blows_count_whole_points_answer_with_a_quick_snap_and_the_fifth_of_two_leaves_nectar) {
    Bed b;
    b.trap.take_damage(2.7, b.hero.feet);
    EXPECT_EQ(b.trap.health, Flytrap::HP - 2);

    // A blow 1.0 s after a snap began cuts the cooldown to 0.4 s.
    Bed q;
    q.stand(2.0);
    q.run(DT);
    q.stand(2.8);  // out of reach for the first bite
    // Of the 1.8 s between snaps 0.8 s is now left. Without the cut the next snap would start only
    // after the 0.7 s run below, so a bite within that run proves the cut.
    q.run(1.0);
    q.stand(2.0);
    const double before = q.hero.clock;
    q.trap.take_damage(1, q.hero.feet);
    q.run(0.7);
    ASSERT_EQ(q.hero.bites.size(), 1u);
    // BITE_AT is the time still left in the snap when the jaws close, hence the subtraction.
    EXPECT_NEAR(q.hero.bites[0].t - before, 0.4 + (Flytrap::SNAP_TIME - Flytrap::BITE_AT), 3 * DT);

    // Killed in the middle of its snap it bites no one, and drops its nectar.
    Bed k;
    k.stand(2.0);
    k.run(0.1);
    // Four blows of 2 take 8 points and leave it alive; the fifth makes 10 and kills it.
    for (int n = 0; n < 4; ++n) k.trap.take_damage(2, k.hero.feet);
    EXPECT_FALSE(k.trap.dead());
    k.trap.take_damage(2, k.hero.feet);
    EXPECT_TRUE(k.trap.dead());
    k.run(0.6);
    EXPECT_TRUE(k.hero.bites.empty());
    ASSERT_EQ(k.host.drops.size(), 1u);
    EXPECT_NEAR(glm::length(k.host.drops[0].at) - glm::length(k.at), 0.4, 1e-9);
    EXPECT_GE(k.host.drops[0].count, 1);
    EXPECT_LE(k.host.drops[0].count, 2);
}

namespace {

// The petals' tips seen from the head: their distance from its middle axis.
double petal_reach(const Flytrap& trap) {
    double sum = 0.0;
    for (const engine::Node3D* p : trap.petal_nodes()) {
        const glm::vec3 tip = p->position + p->basis * glm::vec3(0.0f, 0.42f, 0.0f);
        sum += std::hypot(double(tip.x), double(tip.z));
    }
    // With no petals this would be 0 / 0, so the test asserts that there are three before it calls
    // here.
    return sum / double(trap.petal_nodes().size());
}

}  // namespace

TEST(FlytrapLook, the_head_leans_to_the_hero_and_the_petals_shut_over_it_in_a_snap_with_or_without_the_model) {
    ModelShelf shelf;
    for (const bool model : {true, false}) {
        SCOPED_TRACE(model ? "the model file" : "the built-in plant");
        engine::SceneTree tree;
        engine::Node* root = tree.set_current_scene(std::make_unique<engine::Node>("World"));
        FakePrey hero;
        auto* trap = root->make_child<Flytrap>();
        const glm::dvec3 at = FlatLife::ground(2000.5, 2000.5);
        trap->set_place(at);
        trap->align_to_surface();
        trap->player = &hero;
        if (model) trap->model_source = shelf.get(Flytrap::MODEL, Flytrap::HEAD_NODE);
        const glm::dvec3 side = glm::normalize(glm::cross(at, glm::dvec3(1, 0, 0)));
        hero.feet = at + side * 20.0;
        // A second at 20 m wears off the first cooldown and gives the resting pose that the snap
        // is compared with.
        for (int n = 0; n < 60; ++n) trap->step(DT);
        ASSERT_TRUE(trap->has_look());
        EXPECT_EQ(trap->look_from_model(), model);
        EXPECT_EQ(trap->head_node()->name(), "Head");
        ASSERT_EQ(trap->petal_nodes().size(), 3u);
        const glm::vec3 rest_head = trap->head_node()->position;
        const double open = petal_reach(*trap);
        // Within reach: the snap shuts the petals in over the head's middle,
        // and the head reaches toward the hero.
        hero.feet = at + side * 2.0;
        for (int n = 0; n < 12; ++n) trap->step(DT);
        EXPECT_GT(trap->closure(), 0.9);
        EXPECT_LT(petal_reach(*trap), open * 0.6);
        // The head's position is in the plant's own frame. The transpose of a rotation is its
        // inverse, so this turns the world direction to the hero into that frame.
        const glm::dvec3 toward = glm::transpose(trap->axes) * side;
        const glm::vec3 moved = trap->head_node()->position - rest_head;
        EXPECT_GT(glm::dot(glm::dvec3(moved.x, 0.0, moved.z), toward), 0.2);
        EXPECT_LT(moved.y, 0.0f);  // and lowers as it lunges
    }
}
