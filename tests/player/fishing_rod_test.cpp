/*
 * Drives the rod against a make-believe lake and checks the states it passes through: idle, cast,
 * waiting, biting, landing and idle again. use both casts and strikes, depending on the state, and
 * tick moves time on. The Pond answers the rod's questions about the bag, the view and the blocks,
 * and records splashes and notices. A worm is spent when a bite is struck or missed, not by
 * casting, striking early or having the line snap.
 */
#include "player/fishing_rod.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "items/items.h"
#include "planet/geom.h"
#include "planet/vox.h"

namespace {

constexpr int WATER_TOP = 63;   // layers 58..63 are water, sand below, air above
constexpr int WATER_BOTTOM = 58;

// A hero on the shore of an endless lake, with a fake clock made of deltas.
struct Pond : FishHost {
    std::map<int, int> bag;
    Pond() { bag[Items::WORM] = 3; }
    std::vector<std::string> notices;
    int held = Items::FISHING_ROD;
    bool seated = false;
    int splashes_small = 0, splashes_big = 0;
    glm::dvec3 up{0.0, 1.0, 0.0};
    // The eye is 1.6 above the top of the highest water layer, so hero_position comes out level
    // with the surface.
    glm::dvec3 eye = up * (Geom::layer_radius(WATER_TOP + 1) + 1.6);
    // The view drops 0.35 for each 1.0 ahead, so from 1.6 up it meets the water about 4.6 ahead,
    // well inside the 14 m reach.
    glm::dvec3 look = glm::normalize(glm::dvec3(0.0, -0.35, -1.0));

    int count_of(int item) const override {
        auto it = bag.find(item);
        return it == bag.end() ? 0 : it->second;
    }
    void consume(int item) override { --bag[item]; }
    void give(int item, int n) override { bag[item] += n; }
    void notify(std::string_view t) override { notices.emplace_back(t); }
    int selected_item() const override { return held; }
    bool in_ship() const override { return seated; }
    glm::dvec3 hero_position() const override { return eye - up * 1.6; }
    bool has_camera() const override { return true; }
    glm::dvec3 camera_position() const override { return eye; }
    glm::dvec3 camera_forward() const override { return look; }
    int block_at(const glm::dvec3& at) const override {
        const int y = Geom::block_at(at).y;
        // Both bounds count as water: 64 is air, 63 and 58 are water, 57 is sand.
        return y > WATER_TOP ? Vox::AIR : y >= WATER_BOTTOM ? Vox::WATER : Vox::SAND;
    }
    glm::dvec3 rod_tip() const override { return eye + look * 0.8; }
    void splash(const glm::dvec3&, bool big) override { (big ? splashes_big : splashes_small)++; }
    // The interface's answers this fake keeps as they are.
    void swing() override {}
    void pickup_feedback() override {}
    void rod_cast_look(bool /*on*/) override {}
};

void run(FishingRod& rod, double seconds) {
    // Time goes in fixed 0.01 steps; the 1e-9 keeps rounding in t from adding an extra tick.
    for (double t = 0.0; t < seconds - 1e-9; t += 0.01) rod.tick(0.01);
}

// Casts and waits until the fish bites.
void to_bite(FishingRod& rod) {
    rod.use();
    run(rod, FishingRod::FLIGHT + 0.01);
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_EQ(rod.state(), FishingRod::State::WAITING);
    // One tick more than the wait, so rounding cannot leave the rod just short of the bite.
    run(rod, rod.wait() + 0.01);
    ASSERT_EQ(rod.state(), FishingRod::State::BITING);
}

}  // namespace

TEST(FishingRod, the_transition_table) {
    {
        SCOPED_TRACE("no worm");
        Pond pond;
        pond.bag.clear();
        FishingRod rod(pond, 1);
        rod.use();
        EXPECT_EQ(rod.state(), FishingRod::State::IDLE);
        EXPECT_EQ(pond.notices.back(), FishingRod::TEXT_NO_WORM);
    }
    {
        SCOPED_TRACE("no water in reach");
        Pond pond;
        pond.look = glm::normalize(glm::dvec3(0.0, 0.2, -1.0));
        FishingRod rod(pond, 1);
        rod.use();
        EXPECT_EQ(rod.state(), FishingRod::State::IDLE);
        EXPECT_EQ(pond.notices.back(), "Закидывай в воду - до неё не дальше 14 м");
    }
    {
        SCOPED_TRACE("an early strike keeps the worm");
        Pond pond;
        FishingRod rod(pond, 2);
        rod.use();
        EXPECT_EQ(rod.state(), FishingRod::State::CAST);
        EXPECT_EQ(pond.count_of(Items::WORM), 3) << "casting costs nothing";
        run(rod, 0.56);
        EXPECT_EQ(rod.state(), FishingRod::State::WAITING);
        EXPECT_EQ(pond.splashes_small, 1);
        EXPECT_FALSE(rod.look().hook_shown);
        rod.use();
        EXPECT_EQ(rod.state(), FishingRod::State::IDLE);
        EXPECT_EQ(pond.notices.back(), FishingRod::TEXT_EARLY);
        EXPECT_EQ(pond.count_of(Items::WORM), 3);
    }
    {
        SCOPED_TRACE("a strike in the bite window lands one fish for one worm");
        Pond pond;
        FishingRod rod(pond, 3);
        to_bite(rod);
        EXPECT_EQ(pond.notices.back(), FishingRod::TEXT_BITE);
        run(rod, 1.0);  // late in the window, still in it
        rod.use();
        EXPECT_EQ(rod.state(), FishingRod::State::LANDING);
        // The worm goes at the strike, while the fish is still in the air.
        EXPECT_EQ(pond.count_of(Items::WORM), 2);
        EXPECT_EQ(pond.splashes_big, 1);
        pond.held = Items::WORM;  // switching away does not stop a fish in flight
        // 0.94 s and then 0.02 s more bracket the end of the landing between 0.94 and 0.96 s.
        run(rod, 0.94);
        EXPECT_EQ(rod.state(), FishingRod::State::LANDING);
        run(rod, 0.02);
        EXPECT_EQ(rod.state(), FishingRod::State::IDLE);
        int fish = 0;
        for (ItemId f : {Items::FISH_CARP, Items::FISH_PERCH, Items::FISH_BREAM, Items::FISH_PIKE}) fish += pond.count_of(f);
        EXPECT_EQ(fish, 1);
        // rfind with position 0 matches only at the start, so this checks the prefix and leaves
        // the fish's name open.
        EXPECT_EQ(pond.notices.back().rfind("Поймал: ", 0), 0u);
    }
    {
        SCOPED_TRACE("a missed bite costs the worm after 1.1 s");
        Pond pond;
        FishingRod rod(pond, 4);
        to_bite(rod);
        // At most 0.01 + 1.07 = 1.08 s of the window is gone here; the 0.04 below brings it to at
        // least 1.11, past 1.1.
        run(rod, 1.07);  // to_bite may already have spent 0.01 s of the window
        EXPECT_EQ(rod.state(), FishingRod::State::BITING);
        run(rod, 0.04);
        EXPECT_EQ(rod.state(), FishingRod::State::IDLE);
        EXPECT_EQ(pond.notices.back(), FishingRod::TEXT_LOST);
        EXPECT_EQ(pond.count_of(Items::WORM), 2);
    }
    {
        SCOPED_TRACE("another item, the seat or walking away snaps the line silently");
        for (int why = 0; why < 3; ++why) {
            Pond pond;
            FishingRod rod(pond, 5);
            rod.use();
            // One second is past the flight but short of the 5 s minimum wait, so the line is
            // snapped while the rod is waiting.
            run(rod, 1.0);
            const size_t notes = pond.notices.size();
            if (why == 0) pond.held = Items::WORM;
            if (why == 1) pond.seated = true;
            if (why == 2) pond.eye += glm::dvec3(30.0, 0.0, 0.0);
            rod.tick(0.01);
            EXPECT_EQ(rod.state(), FishingRod::State::IDLE);
            EXPECT_EQ(pond.notices.size(), notes);
            EXPECT_EQ(pond.count_of(Items::WORM), 3);
        }
    }
}

TEST(FishingRod, waits_at_least_five_seconds_and_nibbles_before_the_bite) {
    for (int seed = 1; seed < 40; ++seed) {
        Pond pond;
        FishingRod rod(pond, seed);
        rod.use();
        run(rod, 0.56);
        EXPECT_GE(rod.wait(), 5.0);
        EXPECT_LT(rod.wait(), 20.0);
    }
    Pond pond;
    FishingRod rod(pond, 9);
    rod.use();
    run(rod, 0.56);
    const glm::dvec3 rest = rod.water_point();
    double dip = 0.0;
    // Stops 0.05 s before the nibbling is due, so this loop sees only the bob.
    for (double t = 0.0; t < rod.wait() - FishingRod::NIBBLE - 0.05; t += 0.01) {
        rod.tick(0.01);
        dip = std::max(dip, -glm::dot(rod.look().float_pos - rest, pond.up));
    }
    EXPECT_LE(dip, 0.025 + 1e-9) << "only the gentle bob before the nibbling";
    // Ends about 0.05 s short of the bite, so a dip over 0.03 comes from the nibbling; the first
    // loop allowed at most 0.025.
    for (double t = 0.0; t < FishingRod::NIBBLE; t += 0.01) {
        rod.tick(0.01);
        dip = std::max(dip, -glm::dot(rod.look().float_pos - rest, pond.up));
    }
    EXPECT_GT(dip, 0.03);
}

TEST(FishingRod, the_float_rests_on_the_surface_above_where_the_view_enters) {
    Pond pond;
    pond.look = glm::normalize(glm::dvec3(0.0, -0.6, -1.0));  // into the pond, towards its bottom
    FishingRod rod(pond, 1);
    const std::optional<glm::dvec3> at = rod.aim();
    ASSERT_TRUE(at);
    // The view points on down towards the sand, but the float stays 1.05 above the floor of the
    // top water layer.
    EXPECT_NEAR(glm::length(*at), Geom::layer_radius(WATER_TOP) + 0.5 + 0.55, 1e-6);
    const auto line = FishingRod::line({0, 10, 0}, {12, 10, 0}, {0, 1, 0}, 0.15);
    ASSERT_EQ(line.size(), 13u);
    EXPECT_EQ(line.front(), glm::dvec3(0, 10, 0));
    // Of 13 points, index 6 is the middle one, and it hangs the full 0.15 below the straight line
    // between the ends.
    EXPECT_NEAR(line[6].y, 10.0 - 0.15, 1e-12);
    EXPECT_NEAR(line.back().x, 12.0, 1e-12);
}
