/*
 * Checks how buckets are filled from water along the view and poured into the cell in front of the
 * aimed face. BucketScene adds a Buckets object to the shared hand scene and gives it a fixed
 * reach and a swing counter. Filling looks for water itself and leaves it in place, while pouring
 * relies on the hero's aim and on the world accepting the block. With an online world the notice
 * comes at once, but the buckets change over only if the server agrees.
 */
#include "player/buckets.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "items/items.h"
#include "player/hand_fixture.h"

namespace {

constexpr double REACH = 4.0;

struct BucketScene : HandScene {
    int swings = 0;
    // Built from the base scene's hero, world and effects, which exist before this member does.
    Buckets buckets{{hero, world, fx}};

    BucketScene() {
        buckets.reach = [] { return REACH; };
        // The callback holds this scene's address, so a copied scene would go on counting swings
        // in the one it was copied from.
        buckets.swing = [this] { ++swings; };
    }
    // The cell the view passes through `d` metres from the eye.
    BlockCell ahead(double d) const {
        const glm::dvec3 eye = hero.eye_position();
        return Geom::block_at(eye + glm::normalize(hero.aim) * d);
    }
    // Answers with an empty string when there is no notice, since back() on an empty vector is
    // undefined. The pouring table uses that to expect silence.
    std::string last() const { return hero.notices.empty() ? std::string() : hero.notices.back(); }
};

}  // namespace

TEST(Buckets, water_in_reach_is_the_first_non_air_block_along_the_view) {
    struct Case {
        const char* name;
        std::function<void(BucketScene&)> arrange;
        bool want;
    };
    const Case cases[] = {
        {"water two metres ahead", [](BucketScene& s) { s.world.cells[s.ahead(2.0)] = Vox::WATER; }, true},
        {"stone before the water",
         [](BucketScene& s) {
             s.world.cells[s.ahead(1.0)] = Vox::STONE;
             s.world.cells[s.ahead(2.5)] = Vox::WATER;
         },
         false},
        {"water past the reach",
         [](BucketScene& s) {
             // Two distances can fall into one cell. If 5.1 m and 4 m did, the water would be
             // within reach and the row would test nothing. A failed ASSERT leaves only this
             // lambda, not the whole test.
             ASSERT_NE(s.ahead(REACH + 1.1), s.ahead(REACH));
             s.world.cells[s.ahead(REACH + 1.1)] = Vox::WATER;
         },
         false},
        {"nothing at all", [](BucketScene&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BucketScene s;
        c.arrange(s);
        EXPECT_EQ(s.buckets.water_in_reach(), c.want);
    }
    BucketScene none;
    none.buckets.reach = nullptr;  // no reach known: the hands reach nothing
    // Water just 0.3 m from the eye leaves the missing reach as the only cause of a false answer.
    none.world.cells[none.ahead(0.3)] = Vox::WATER;
    EXPECT_FALSE(none.buckets.water_in_reach());
}

TEST(Buckets, filling_turns_one_empty_bucket_full_and_leaves_the_water) {
    BucketScene s;
    const BlockCell pond = s.ahead(2.0);
    s.world.cells[pond] = Vox::WATER;
    s.hold(Items::BUCKET, 2);
    EXPECT_TRUE(s.buckets.fill());
    EXPECT_EQ(s.hero.count_of(Items::BUCKET), 1);
    EXPECT_EQ(s.hero.count_of(Items::BUCKET_WATER), 1);
    EXPECT_EQ(s.last(), Buckets::TEXT_FILLED);
    EXPECT_EQ(s.swings, 1);
    EXPECT_EQ(s.fx.bucket_pops, 1);
    EXPECT_EQ(s.world.get_block(pond), Vox::WATER);

    // Without water in reach the hero is told where water is; without an
    // empty bucket nothing happens at all.
    BucketScene dry;
    dry.hold(Items::BUCKET, 1);
    EXPECT_FALSE(dry.buckets.fill());
    EXPECT_EQ(dry.last(), Buckets::TEXT_NO_WATER);
    EXPECT_EQ(dry.hero.count_of(Items::BUCKET), 1);
    BucketScene empty_handed;
    empty_handed.world.cells[empty_handed.ahead(2.0)] = Vox::WATER;
    // There is water ahead but no bucket, and the refusal comes without a notice or a swing,
    // unlike the dry case above.
    EXPECT_FALSE(empty_handed.buckets.fill());
    EXPECT_TRUE(empty_handed.hero.notices.empty());
    EXPECT_EQ(empty_handed.swings, 0);
}

TEST(Buckets, pouring_writes_water_into_the_cell_in_front_or_refuses) {
    const BlockCell floor = cell_at(2, 0, GROUND_Y), above = cell_at(2, 0, GROUND_Y + 1);
    struct Case {
        const char* name;
        std::function<void(BucketScene&)> arrange;
        bool poured;
        std::string notice;
    };
    // The row refused later by the server shows the split: the poured notice has already been
    // given, yet the bucket stays full and the cell holds no water.
    const Case cases[] = {
        {"into air", {}, true, Buckets::TEXT_POURED},
        {"without a target", [](BucketScene& s) { s.hero.aimed.reset(); }, false, Buckets::TEXT_AIM_POUR},
        {"into a block, silently", [above](BucketScene& s) { s.world.cells[above] = Vox::STONE; }, false, ""},
        {"refused by the World", [](BucketScene& s) { s.world.refuse = true; }, false, ""},
        {"refused later by the server",
         [](BucketScene& s) {
             s.world.online = true;
             s.world.server_agrees = false;
         },
         false, Buckets::TEXT_POURED},
        {"agreed by the server", [](BucketScene& s) { s.world.online = true; }, true, Buckets::TEXT_POURED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BucketScene s;
        s.world.cells[floor] = Vox::STONE;
        s.aim(floor, above);
        s.hold(Items::BUCKET_WATER, 1);
        // Runs after the common setup so that a row can undo part of it, such as the aim. The
        // first row has no function, and calling an empty std::function would throw.
        if (c.arrange) c.arrange(s);
        s.buckets.use(Items::BUCKET_WATER);
        EXPECT_EQ(s.last(), c.notice);
        EXPECT_EQ(s.hero.count_of(Items::BUCKET_WATER), c.poured ? 0 : 1);
        EXPECT_EQ(s.hero.count_of(Items::BUCKET), c.poured ? 1 : 0);
        EXPECT_EQ(s.world.get_block(above) == Vox::WATER, c.poured);
    }
}
