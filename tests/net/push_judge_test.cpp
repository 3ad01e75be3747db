// The server's judge of state pushes: which steps a body could take, and
// how it holds a player's place through refusals, planet changes and a
// second login.
#include <gtest/gtest.h>

#include <limits>

#include <glm/geometric.hpp>

#include "net/push_judge.h"
#include "planet/geom.h"

namespace {

const glm::dvec3 GROUND = Geom::block_center(Geom::FACE_PX, 1000, 1000, 64);
const glm::dvec3 UP = glm::normalize(GROUND);
const glm::dvec3 EAST = glm::normalize(glm::cross(glm::dvec3(0.0, 1.0, 0.0), UP));

}  // namespace

TEST(PushJudge, a_step_is_plausible_only_within_what_running_rising_and_falling_allow) {
    struct Case {
        const char* what;
        glm::dvec3 to;
        double dt;
        bool ok;
    };
    const Case cases[] = {
        {"standing still", GROUND, 0.0, true},
        {"a sprint of one tick", GROUND + EAST * 0.6, 1.0 / 15.0, true},
        {"a second of running", GROUND + EAST * 15.0, 1.0, true},
        {"across the base in one frame", GROUND + EAST * 30.0, 1.0 / 60.0, false},
        {"a kilometre away", GROUND + EAST * 1000.0, 0.1, false},
        {"a long silence banks no long hop", GROUND + EAST * 200.0, 60.0, false},
        {"a jump", GROUND + UP * 2.0, 0.2, true},
        {"two hundred metres up at once", GROUND + UP * 200.0, 0.1, false},
        {"a long fall", GROUND - UP * 60.0, 0.1, true},
        {"a fall that runs sideways too", GROUND - UP * 60.0 + EAST * 40.0, 0.1, false},
    };
    for (const Case& k : cases) EXPECT_EQ(PushJudge::plausible_step(GROUND, k.to, k.dt), k.ok) << k.what;
}

TEST(PushJudge, a_hop_is_refused_the_place_kept_and_the_sender_put_back_while_it_persists) {
    PushJudge j;
    j.login(2, 77, 0);
    ASSERT_EQ(j.judge(2, 0, GROUND, 0.0, {}), PushJudge::Verdict::ACCEPTED);  // the login placement
    const glm::dvec3 target = GROUND + EAST * 1000.0;
    EXPECT_EQ(j.judge(2, 0, target, 0.01, {}), PushJudge::Verdict::REFUSED);
    EXPECT_EQ(j.place(2)->pos, GROUND);
    EXPECT_EQ(j.judge(2, 0, GROUND, 0.02, {}), PushJudge::Verdict::ACCEPTED);
    // A sender that keeps saying it is elsewhere is told where it stands,
    // once a gap.
    int put_backs = 0;
    for (double t = 0.1; t < 3.0; t += 1.0 / 15.0)
        put_backs += j.judge(2, 0, target, t, {}) == PushJudge::Verdict::PUT_BACK;
    EXPECT_GE(put_backs, 2);
    EXPECT_LE(put_backs, 3);
    EXPECT_EQ(j.place(2)->pos, GROUND);
    // An arrival point the server names (a ship, a bed) is reached at once.
    EXPECT_EQ(j.judge(2, 0, target, 3.1, std::vector<glm::dvec3>{target + EAST * 5.0}), PushJudge::Verdict::ACCEPTED);
    EXPECT_EQ(j.place(2)->pos, target);
}

TEST(PushJudge, the_planet_comes_only_from_the_planet_change_and_a_second_login_goes_on_from_the_last_place) {
    PushJudge j;
    j.login(2, 77, 0);
    ASSERT_EQ(j.judge(2, 0, GROUND, 0.0, {}), PushJudge::Verdict::ACCEPTED);
    EXPECT_EQ(j.judge(2, 3, GROUND, 0.1, {}), PushJudge::Verdict::REFUSED) << "a push that names another planet";
    EXPECT_EQ(j.place(2)->planet, 0);
    j.change_planet(2, 3);
    EXPECT_EQ(j.place(2)->planet, 3);
    EXPECT_EQ(j.judge(2, 0, GROUND, 0.2, {}), PushJudge::Verdict::REFUSED) << "the old planet after the change";
    EXPECT_EQ(j.judge(2, 3, GROUND, 0.3, {}), PushJudge::Verdict::ACCEPTED);
    j.change_planet(2, 0);
    ASSERT_EQ(j.judge(2, 0, GROUND, 0.4, {}), PushJudge::Verdict::ACCEPTED);

    // The same account logged in again: no free placement beside a target.
    j.forget(2);
    EXPECT_EQ(j.place(2), nullptr);
    j.login(5, 77, 0);
    EXPECT_EQ(j.judge(5, 0, GROUND + EAST * 900.0, 5.0, {}), PushJudge::Verdict::REFUSED);
    EXPECT_EQ(j.judge(5, 0, GROUND + EAST * 3.0, 5.1, {}), PushJudge::Verdict::ACCEPTED);
    // Another account's first push places it wherever its login put it.
    j.login(6, 88, 0);
    EXPECT_EQ(j.judge(6, 0, GROUND + EAST * 900.0, 5.0, {}), PushJudge::Verdict::ACCEPTED);
}

// A place kept from an earlier run: the account's next login goes on from
// it; a place this run has seen wins, and a damaged one is no place at all.
TEST(PushJudge, a_recalled_place_holds_a_login_as_one_from_this_run_would) {
    PushJudge j;
    const PushJudge::Place kept{0, GROUND, -50.0, true};
    j.recall(77, kept);
    j.login(2, 77, 0);
    EXPECT_EQ(j.judge(2, 0, GROUND + EAST * 900.0, 0.0, {}), PushJudge::Verdict::REFUSED);
    EXPECT_EQ(j.place(2)->pos, GROUND);
    EXPECT_EQ(j.judge(2, 0, GROUND + EAST * 900.0, 0.1, {{GROUND + EAST * 905.0}}), PushJudge::Verdict::ACCEPTED)
        << "an arrival point still places it";
    // Fresher than the world file: the session of this run.
    j.recall(77, kept);
    EXPECT_EQ(j.account_place(77)->pos, GROUND + EAST * 900.0);
    j.forget(2);
    j.recall(77, kept);
    EXPECT_EQ(j.account_place(77)->pos, GROUND + EAST * 900.0);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        PushJudge::Place p;
    } bad[] = {{"not a number", {0, {nan, 0.0, 0.0}, 0.0, true}},
               {"beyond any planet", {0, {PushJudge::FAR_MAX * 2, 0.0, 0.0}, 0.0, true}},
               {"never placed", {0, GROUND, 0.0, false}}};
    for (const auto& k : bad) {
        SCOPED_TRACE(k.what);
        PushJudge f;
        f.recall(88, k.p);
        EXPECT_EQ(f.account_place(88), nullptr);
    }
}
