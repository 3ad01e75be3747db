// Buckets in the real hero's hands: held over a pond the mine control fills
// one, the use button pours it out again, and a full bucket in a pot on a
// stove cooks each of the three soups.
#include <gtest/gtest.h>

#include "hero_hands_scene.h"
#include "items/items.h"
#include "player/buckets.h"
#include "props/placed_prop.h"
#include "props/props_part.h"

namespace {

std::vector<PlacedProp*> props_of(World& w, int item) {
    std::vector<PlacedProp*> out;
    for (engine::Node* n : w.children())
        if (auto* p = dynamic_cast<PlacedProp*>(n); p && p->item == item && !p->is_queued_for_deletion())
            out.push_back(p);
    return out;
}

}  // namespace

TEST(BucketInWorld, fills_at_a_pond_and_pours_where_the_hero_aims) {
    HeroHandsScene h;
    const BlockCell pond = h.cell(2, 0, h.top);
    ASSERT_TRUE(h.s.world->set_block_ijy(pond.face, pond.i, pond.j, pond.y, Vox::WATER));
    ASSERT_TRUE(h.s.run_until_idle());
    h.hold(Items::BUCKET, 1);
    h.aim_top(pond);
    h.hold_mine(0.3);
    EXPECT_EQ(h.count(Items::BUCKET_WATER), 1);
    EXPECT_EQ(h.count(Items::BUCKET), 0);
    EXPECT_EQ(h.notice(), Buckets::TEXT_FILLED);
    EXPECT_EQ(h.s.world->get_block_ijy(pond.face, pond.i, pond.j, pond.y), Vox::WATER) << "the pond stays";

    // Poured onto the floor beside the hero: the cell above it holds water.
    const BlockCell floor = h.cell(0, 2, h.top), above = h.cell(0, 2, h.top + 1);
    h.hold(Items::BUCKET_WATER, 1);
    h.aim_top(floor);
    h.use();
    EXPECT_EQ(h.notice(), Buckets::TEXT_POURED);
    EXPECT_EQ(h.s.world->get_block_ijy(above.face, above.i, above.j, above.y), Vox::WATER);
    EXPECT_EQ(h.count(Items::BUCKET), 1);
    EXPECT_EQ(h.count(Items::BUCKET_WATER), 0);

    // Away from water the empty bucket's use tells the hero where to go.
    h.hold(Items::BUCKET, 1);
    h.aim_top(h.cell(-2, 0, h.top));
    h.use();
    EXPECT_EQ(h.notice(), Buckets::TEXT_NO_WATER);
}

TEST(BucketInWorld, a_full_bucket_in_a_pot_on_a_stove_cooks_each_soup) {
    struct Case {
        ItemId soup;
        Inventory with;
    };
    const Case cases[] = {
        {Items::CHICKEN_SOUP, {{Items::RAW_CHICKEN, 1}, {Items::POTATO, 2}}},
        {Items::FISH_SOUP, {{Items::FISH_CARP, 2}, {Items::POTATO, 1}}},
        {Items::MUSHROOM_SOUP, {{Items::GRASS_TUFT, 2}, {Items::MUSHROOM, 3}, {Items::POTATO, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Items::name_of(c.soup));
        HeroHandsScene h;
        const BlockCell pond = h.cell(-2, 0, h.top);
        ASSERT_TRUE(h.s.world->set_block_ijy(pond.face, pond.i, pond.j, pond.y, Vox::WATER));
        ASSERT_TRUE(h.s.run_until_idle());
        h.hold(Items::BUCKET, 1);
        h.aim_top(pond);
        h.hold_mine(0.3);
        ASSERT_EQ(h.count(Items::BUCKET_WATER), 1);

        // The stove two cells ahead, the pot on it, both through the use button.
        h.hold(Items::STOVE, 1);
        h.aim_top(h.cell(2, 0, h.top));
        h.use();
        ASSERT_EQ(props_of(*h.s.world, Items::STOVE).size(), 1u) << h.notice();
        PlacedProp* stove = props_of(*h.s.world, Items::STOVE).front();
        h.hold(Items::POT, 1);
        h.aim_at(stove->position + stove->basis[1] * 1.0);
        h.use();
        ASSERT_EQ(props_of(*h.s.world, Items::POT).size(), 1u) << h.notice();
        PlacedProp* pot = props_of(*h.s.world, Items::POT).front();

        // The mine button on the pot opens its panel and frees the pointer
        // for the panel's put and cook buttons.
        h.s.player->controls().capture_pointer(true);
        h.aim_at(pot->position + pot->basis[1] * 0.15);
        h.hold_mine(0.1);
        ASSERT_TRUE(h.s.hud->pod_open);
        EXPECT_EQ(h.s.hud->pod, pot);
        EXPECT_FALSE(h.s.player->pointer_captured);
        ASSERT_TRUE(pot->hud_container().load_bio(Items::BUCKET_WATER, 1));
        h.s.player->inv.take_from_bag(Items::BUCKET_WATER, 1);
        for (const auto& [item, n] : c.with) ASSERT_TRUE(pot->hud_container().load_bio(item, n));
        // The power grid is the machines' own: here it is on for the stove.
        PropServices& services = h.s.world->part<PropsPart>()->services();
        const auto powered = [&] {
            stove->powered = true;
            stove->grid_seen_ms = services.now_ms ? services.now_ms() : 0.0;
        };
        powered();
        ASSERT_TRUE(pot->hud_container().start_cooking());
        for (int k = 0; k < 60 * 300 && Contents::count(pot->bio, c.soup) == 0; ++k) {
            powered();
            h.s.frame();
        }
        EXPECT_EQ(Contents::count(pot->bio, c.soup), 1);
        EXPECT_EQ(Contents::count(pot->bio, Items::BUCKET), 1) << "the bucket comes back empty";
    }
}
