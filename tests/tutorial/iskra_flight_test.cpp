// The drone's flight beside a hero that stands still: where it hovers while
// following, beside a target, how it closes in and when it jumps.
#include <filesystem>
#include <string>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <unistd.h>

#include "tutorial/iskra.h"
#include "tutorial/tutorial.h"
#include "tutorial/tutorial_base.h"
#include "tutorial/fake_tutorial_world.h"
#include "tutorial/tutorial_hero.h"

namespace {

// A test moves this hero by writing the two public vectors. put_back writes the same position, so
// a hero the course puts back would show up in at.
class StandingHero final : public TutorialHero {
public:
    // On the +z axis the local up, at divided by its length, is exactly +z, which keeps the
    // expected offsets simple. Keep it off the origin, where normalize has no direction to give.
    glm::dvec3 at{0.0, 0.0, 3001.0};
    glm::dvec3 look{1.0, 0.0, 0.0};
    engine::Node* hero_node() override { return nullptr; }
    glm::dvec3 position() const override { return at; }
    glm::dvec3 velocity() const override { return glm::dvec3(0.0); }
    void put_back(const glm::dvec3& p) override { at = p; }
    // The eye sits 0.72 along the local up, at (0, 0, 3001.72) to begin with.
    glm::dvec3 camera_position() const override { return at + glm::normalize(at) * 0.72; }
    glm::dvec3 camera_forward() const override { return look; }
    double health() const override { return 20.0; }
    double hunger() const override { return 20.0; }
    void set_health(double) override {}
    void set_hunger(double) override {}
    int count(int) const override { return 0; }
    void give(int, int) override {}
    std::vector<int> belt() const override { return {}; }
    int selected() const override { return 0; }
    bool touch_active() const override { return false; }
    bool seated() const override { return false; }
    engine::Node* aboard() const override { return nullptr; }
    bool sleep_held() const override { return false; }
    bool make_ship(const glm::dvec3&) override { return false; }
    void free_pointer() override {}
};

// Members are destroyed in reverse order, so the drone goes before the course its raw pointer
// names, and the course before the base, game and hero it was set up with. gtest builds a new
// fixture for each test, so a moved hero does not carry over.
struct Flight : ::testing::Test {
    StandingHero hero;
    FakeTutorialWorld game;
    TutorialBase base;
    std::unique_ptr<Tutorial> course;
    Iskra drone;
    void SetUp() override {
        game.the_hero = &hero;
        Tutorial::Links l;
        l.game = &game;
        // The process id in the name keeps test processes running side by side from sharing one
        // progress file.
        l.progress = TutorialProgress(std::filesystem::temp_directory_path() /
                                      ("lv_iskra_" + std::to_string(::getpid()) + ".json"));
        course = std::make_unique<Tutorial>(std::move(l), base);
        drone.course = course.get();  // no World: no lift over the ground
    }
};

}  // namespace

TEST_F(Flight, following_it_hovers_ahead_right_and_above_the_hero) {
    drone.snap();
    // Up is +z here, the view +x, so the right is -y.
    const glm::dvec3 want = hero.at + glm::dvec3(1.5, -1.1, 0.85);
    EXPECT_LT(glm::length(drone.planet_position() - want), 1e-9);
}

TEST_F(Flight, beside_a_target_it_keeps_the_side_it_chose_when_the_hero_comes_close) {
    const glm::dvec3 target = glm::normalize(glm::dvec3(8.0, 0.0, 3001.0)) * 3001.0;
    drone.go_to(target);
    drone.snap();
    const glm::dvec3 u = glm::normalize(target);
    // Taking off the target and the lift along its up leaves the sideways part, whose length must
    // be TARGET_SIDE.
    const glm::dvec3 first = drone.planet_position() - target - u * Iskra::TARGET_UP;
    EXPECT_NEAR(glm::length(first), Iskra::TARGET_SIDE, 1e-9);
    // Within 0.5 m of the target across the ground the side stays.
    hero.at = target + glm::dvec3(0.0, 0.3, 0.0);
    drone.snap();
    const glm::dvec3 again = drone.planet_position() - target - u * Iskra::TARGET_UP;
    EXPECT_LT(glm::length(again - first), 1e-6);
    // A fresh drone that never chose takes the side across the world x axis.
    Iskra fresh;
    fresh.course = course.get();
    fresh.go_to(target);
    fresh.snap();
    // The hero still stands 0.3 m from the target, too close to give this drone a side. With the
    // target at y = 0, u cross +x points along +y.
    const glm::dvec3 side = glm::normalize(glm::cross(u, glm::dvec3(1, 0, 0)));
    EXPECT_LT(glm::length(fresh.planet_position() - (target + u * Iskra::TARGET_UP + side * Iskra::TARGET_SIDE)), 1e-6);
}

TEST_F(Flight, it_jumps_to_a_place_past_30_m_and_glides_to_a_nearer_one) {
    drone.snap();
    const glm::dvec3 want = drone.planet_position();
    for (double away : {31.0, 29.0}) {
        // The hero stands still, so want stays the goal in both rounds, and each round sets its
        // own start. One step must close 31 m completely, but take just the fraction SPEED * 0.6 /
        // 60 off 29 m.
        drone.set_planet_position(want + glm::dvec3(0.0, away, 0.0));
        drone.step(1.0 / 60.0);
        const double left = glm::length(drone.planet_position() - want);
        if (away > 30.0)
            EXPECT_LT(left, 1e-9);
        else
            EXPECT_NEAR(left, away * (1.0 - Iskra::SPEED * 0.6 / 60.0), 1e-6);
    }
}
