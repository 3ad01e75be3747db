// The server's judge of state pushes: which steps a body could take, and
// how it holds a player's place through refusals, planet changes and a
// second login.
#include <gtest/gtest.h>

#include <limits>

#include <glm/geometric.hpp>

#include "net/push_judge.h"
#include "planet/geom.h"
#include "table_block_view.h"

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
        {"a long fall", GROUND - UP * 20.0, 0.1, true},
        {"sixty metres down in a tenth of a second", GROUND - UP * 60.0, 0.1, false},
        {"a fall that runs sideways too", GROUND - UP * 60.0 + EAST * 40.0, 0.1, false},
    };
    for (const Case& k : cases) EXPECT_EQ(PushJudge::plausible_step(GROUND, k.to, k.dt), k.ok) << k.what;
}

TEST(PushJudge, a_hop_is_refused_the_place_kept_and_the_sender_put_back_while_it_persists) {
    PushJudge j;
    TableBlockView v;
    j.login(2, 77, 0);
    const std::vector<glm::dvec3> landing{GROUND};
    ASSERT_EQ(j.judge(2, 0, GROUND, 0.0, landing, v), PushJudge::Verdict::ACCEPTED);  // the login placement
    const glm::dvec3 target = GROUND + EAST * 1000.0;
    EXPECT_EQ(j.judge(2, 0, target, 0.01, {}, v), PushJudge::Verdict::REFUSED);
    EXPECT_EQ(j.place(2)->pos, GROUND);
    EXPECT_EQ(j.judge(2, 0, GROUND, 0.02, {}, v), PushJudge::Verdict::ACCEPTED);
    // A sender that keeps saying it is elsewhere is told where it stands,
    // once a gap.
    int put_backs = 0;
    for (double t = 0.1; t < 3.0; t += 1.0 / 15.0)
        put_backs += j.judge(2, 0, target, t, {}, v) == PushJudge::Verdict::PUT_BACK;
    EXPECT_GE(put_backs, 2);
    EXPECT_LE(put_backs, 3);
    EXPECT_EQ(j.place(2)->pos, GROUND);
    // An arrival point the server names (a ship, a bed) is reached at once.
    EXPECT_EQ(j.judge(2, 0, target, 3.1, std::vector<glm::dvec3>{target + EAST * 5.0}, v), PushJudge::Verdict::ACCEPTED);
    EXPECT_EQ(j.place(2)->pos, target);
}

TEST(PushJudge, the_planet_comes_only_from_the_planet_change_and_a_second_login_goes_on_from_the_last_place) {
    PushJudge j;
    TableBlockView v;
    const std::vector<glm::dvec3> landing{GROUND};
    j.login(2, 77, 0);
    ASSERT_EQ(j.judge(2, 0, GROUND, 0.0, landing, v), PushJudge::Verdict::ACCEPTED);
    EXPECT_EQ(j.judge(2, 3, GROUND, 0.1, {}, v), PushJudge::Verdict::REFUSED) << "a push that names another planet";
    EXPECT_EQ(j.place(2)->planet, 0);
    j.change_planet(2, 3);
    EXPECT_EQ(j.place(2)->planet, 3);
    EXPECT_EQ(j.judge(2, 0, GROUND, 0.2, {}, v), PushJudge::Verdict::REFUSED) << "the old planet after the change";
    // The old planet's place means nothing on the new one: only an arrival point.
    EXPECT_EQ(j.judge(2, 3, GROUND, 0.3, {}, v), PushJudge::Verdict::REFUSED) << "the old planet's place on the new one";
    EXPECT_EQ(j.judge(2, 3, GROUND, 0.3, landing, v), PushJudge::Verdict::ACCEPTED);
    j.change_planet(2, 0);
    ASSERT_EQ(j.judge(2, 0, GROUND, 0.4, landing, v), PushJudge::Verdict::ACCEPTED);

    // The same account logged in again: no free placement beside a target.
    j.forget(2);
    EXPECT_EQ(j.place(2), nullptr);
    j.login(5, 77, 0);
    EXPECT_EQ(j.judge(5, 0, GROUND + EAST * 900.0, 5.0, {}, v), PushJudge::Verdict::REFUSED);
    EXPECT_EQ(j.judge(5, 0, GROUND + EAST * 3.0, 5.1, {}, v), PushJudge::Verdict::ACCEPTED);
    // A brand-new account starts where the login placement puts it, not
    // where its first push says.
    j.login(6, 88, 0);
    EXPECT_TRUE(j.arriving(6));
    EXPECT_EQ(j.judge(6, 0, GROUND + EAST * 900.0, 5.0, {}, v), PushJudge::Verdict::REFUSED);
    EXPECT_EQ(j.judge(6, 0, GROUND + EAST * 900.0, 5.1, landing, v), PushJudge::Verdict::REFUSED);
    EXPECT_EQ(j.judge(6, 0, GROUND + EAST * 2.0, 5.2, landing, v), PushJudge::Verdict::ACCEPTED);
    EXPECT_FALSE(j.arriving(6));
}

// A place kept from an earlier run: the account's next login goes on from
// it; a place this run has seen wins, and a damaged one is no place at all.
TEST(PushJudge, a_recalled_place_holds_a_login_as_one_from_this_run_would) {
    PushJudge j;
    const PushJudge::Place kept{0, GROUND, -50.0, true};
    j.recall(77, kept);
    TableBlockView v;
    j.login(2, 77, 0);
    EXPECT_EQ(j.judge(2, 0, GROUND + EAST * 900.0, 0.0, {}, v), PushJudge::Verdict::REFUSED);
    EXPECT_EQ(j.place(2)->pos, GROUND);
    EXPECT_EQ(j.judge(2, 0, GROUND + EAST * 900.0, 0.1, {{GROUND + EAST * 905.0}}, v), PushJudge::Verdict::ACCEPTED)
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

namespace {

const glm::dvec3 NORTH = glm::cross(UP, EAST);
// The centre of the cell `east` blocks east of GROUND's and `up` layers above it.
glm::dvec3 cell_near(double east, int up) {
    const BlockCell c = Geom::block_at(GROUND + EAST * east);
    return Geom::block_center(c.face, c.i, c.j, c.y + up);
}
// A body's feet on the ground (GROUND's layer), `east` metres east.
glm::dvec3 feet_at(double east, double up = 0.0) {
    const glm::dvec3 p = GROUND + EAST * east;
    return glm::normalize(p) * (Geom::layer_radius(Geom::GROUND) + 0.02 + up);
}

// A judge with one peer the landing point put at `from`.
struct Walker {
    PushJudge j;
    double t = 0.0;
    explicit Walker(TableBlockView& v, const glm::dvec3& from) {
        j.login(2, 77, 0);
        const std::vector<glm::dvec3> landing{from};
        EXPECT_EQ(j.judge(2, 0, from, t, landing, v), PushJudge::Verdict::ACCEPTED);
    }
    bool step(TableBlockView& v, const glm::dvec3& to, double dt) {
        t += dt;
        return j.judge(2, 0, to, t, {}, v) == PushJudge::Verdict::ACCEPTED;
    }
};

}  // namespace

// One step each, through a small world of stone under the ground layer and
// the cells each case sets: the step is taken only as a body could move.
TEST(PushJudge, a_step_goes_only_through_cells_a_body_may_cross) {
    struct Case {
        const char* what;
        std::vector<std::pair<glm::dvec3, uint8_t>> cells;
        glm::dvec3 from, to;
        double dt;
        bool ok;
    };
    const uint8_t STONE = uint8_t(Vox::STONE), WATER = uint8_t(Vox::WATER);
    const std::vector<std::pair<glm::dvec3, uint8_t>> wall = {{cell_near(3.0, 0), STONE}, {cell_near(3.0, 1), STONE},
                                                               {cell_near(3.0, 2), STONE}};
    const Case cases[] = {
        {"a run across open ground", {}, feet_at(0.0), feet_at(6.0), 0.5, true},
        {"a run through a wall", wall, feet_at(0.0), feet_at(6.0), 0.5, false},
        {"ending inside a wall", wall, feet_at(2.0), feet_at(3.0), 0.2, false},
        {"sinking into the ground", {}, feet_at(0.0), feet_at(0.0, -3.0), 0.2, false},
        {"three metres from the centre", {}, feet_at(0.0), UP * 3.0, 2.0, false},
        {"a step up onto one block", {{cell_near(1.0, 0), STONE}}, feet_at(0.3), feet_at(1.0, 1.0), 0.3, true},
        {"a fall down an open shaft", {{cell_near(1.0, -1), 0}, {cell_near(1.0, -2), 0}, {cell_near(1.0, -3), 0}},
         feet_at(1.0), feet_at(1.0, -2.5), 0.5, true},
        {"a jump", {}, feet_at(0.0), feet_at(0.5, 1.3), 0.3, true},
        {"swimming up through water",
         {{cell_near(0.0, 0), WATER}, {cell_near(0.0, 1), WATER}, {cell_near(0.0, 2), WATER}, {cell_near(0.0, 3), WATER}},
         feet_at(0.0), feet_at(0.0, 0.6), 0.1, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TableBlockView v;
        for (const auto& [at, b] : k.cells) v.set_at(at, b);
        Walker w(v, k.from);
        EXPECT_EQ(w.step(v, k.to, k.dt), k.ok);
    }
}

// Many pushes in a row: what one step may not do, a run of small ones may
// not do either.
TEST(PushJudge, the_air_holds_no_one_up_and_the_margin_is_spent_not_renewed_by_every_push) {
    {
        SCOPED_TRACE("climbing the open air 0.5 m a push");
        TableBlockView v;
        Walker w(v, feet_at(0.0));
        int accepted = 0;
        for (int k = 1; k <= 40; ++k) accepted += w.step(v, feet_at(0.0, 0.5 * k), 1.0 / 15.0);
        EXPECT_LE(accepted, int(PushJudge::JUMP_RISE / 0.5) + 1);
        EXPECT_LT(glm::length(w.j.place(2)->pos), Geom::layer_radius(Geom::GROUND) + PushJudge::JUMP_RISE + 0.6);
    }
    {
        SCOPED_TRACE("up a ladder's wall");
        TableBlockView v;
        for (int y = 0; y < 12; ++y) v.set_at(cell_near(1.0, y), uint8_t(Vox::STONE));
        Walker w(v, feet_at(0.0));
        bool all = true;
        for (int k = 1; k <= 30; ++k) all = all && w.step(v, feet_at(0.0, 0.22 * k), 1.0 / 15.0);
        EXPECT_TRUE(all);
    }
    {
        SCOPED_TRACE("out of a block set into the body");
        TableBlockView v;
        Walker w(v, feet_at(0.0, 0.0));
        v.set_at(cell_near(0.0, 0), uint8_t(Vox::STONE));
        v.set_at(cell_near(0.0, 1), uint8_t(Vox::STONE));
        EXPECT_FALSE(w.step(v, feet_at(4.0), 0.1)) << "sideways through the block";
        EXPECT_TRUE(w.step(v, feet_at(0.0, 2.05), 0.1));
    }
    {
        SCOPED_TRACE("every push a little over the running speed");
        TableBlockView v;
        Walker w(v, feet_at(0.0));
        int accepted = 0;
        const double per_push = PushJudge::RUN_SPEED / 15.0 + 3.0;
        for (int k = 1; k <= 30; ++k) accepted += w.step(v, feet_at(per_push * k), 1.0 / 15.0);
        EXPECT_LE(accepted, 3);
    }
    {
        SCOPED_TRACE("a sprint with pushes bunched by the link");
        TableBlockView v;
        Walker w(v, feet_at(0.0));
        bool all = true;
        double x = 0.0;
        for (int k = 0; k < 60; ++k) {
            x += 7.6 / 15.0;
            all = all && w.step(v, feet_at(x), k % 3 == 2 ? 3.0 / 15.0 : 0.0);
        }
        EXPECT_TRUE(all);
    }
}
