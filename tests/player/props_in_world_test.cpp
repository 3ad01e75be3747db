// What the real hero's hands set off around placed things: a ladder or a
// wall controller falls with the block it hangs on (a wire stays), and a
// grass tuft dropped from the bag calls the chickens near it.
#include <gtest/gtest.h>

#include "creatures/chicken.h"
#include "creatures/creatures_part.h"
#include "hero_hands_scene.h"
#include "items/drop_item.h"
#include "items/items.h"
#include "props/placed_prop.h"

namespace {

// Skips props already queued for deletion, since a freed node can remain among the children until
// it is really removed.
int placed(World& w, int item) {
    int n = 0;
    for (engine::Node* c : w.children())
        if (auto* p = dynamic_cast<PlacedProp*>(c); p && p->item == item && !p->is_queued_for_deletion()) ++n;
    return n;
}

// Sums the stack sizes instead of counting nodes, so one stack of 3 and three single drops both
// give 3.
int dropped(World& w, int item) {
    int n = 0;
    for (engine::Node* c : w.children())
        if (auto* d = dynamic_cast<DropItem*>(c); d && d->item == item) n += d->count;
    return n;
}

}  // namespace

TEST(PropsInWorld, ladders_and_wall_controllers_fall_with_their_wall_and_wires_stay) {
    struct Case {
        ItemId item;
        bool falls;
    };
    // The wire is the counterexample: it goes through the same steps, but must still be placed,
    // with nothing dropped, once its wall is gone.
    for (const Case c : {Case{Items::LADDER, true}, Case{Items::CONTROLLER, true}, Case{Items::COPPER_WIRE, false}}) {
        SCOPED_TRACE(Items::name_of(c.item));
        HeroHandsScene h;
        const BlockCell wall = h.cell(2, 0, h.top + 1);
        ASSERT_TRUE(h.s.world->set_block_ijy(wall.face, wall.i, wall.j, wall.y, Vox::STONE));
        h.hold(c.item, 1);
        h.s.stand(h.c, h.top);
        h.aim_side(wall);
        h.use();
        ASSERT_EQ(placed(*h.s.world, c.item), 1) << h.notice();

        // Round the wall, the hero digs it from its far side.
        h.s.stand(h.cell(4, 0, h.top), h.top);
        h.hold(Items::PICK_STONE, 1);
        h.aim_side(wall);
        h.hold_mine(1.5);
        ASSERT_EQ(h.s.world->get_block_ijy(wall.face, wall.i, wall.j, wall.y), Vox::AIR);
        // The prop is counted only after two more frames, which leaves the world time to react to
        // the missing block.
        h.s.frames(2);
        EXPECT_EQ(placed(*h.s.world, c.item), c.falls ? 0 : 1);
        EXPECT_EQ(dropped(*h.s.world, c.item), c.falls ? 1 : 0);
    }
}

TEST(PropsInWorld, a_dropped_grass_tuft_calls_the_chickens_within_16_m) {
    HeroHandsScene h;
    auto* creatures = h.s.world->part<CreaturesPart>();
    ASSERT_NE(creatures, nullptr);
    const glm::dvec3 up = h.s.up();
    // Square to the hero's look, so a tuft thrown ahead does not head for either chicken.
    const glm::dvec3 side = glm::normalize(glm::cross(h.s.player->look().forward(), up));
    const glm::dvec3 feet = h.s.player->position_d() - up * 0.9;
    // One chicken stands at 6 m and the other at 30 m, well to either side of the 16 m limit, so
    // the exact landing point of the tuft cannot swap them.
    Chicken* near = creatures->animals().spawn_hatched(feet + side * 6.0, false, false, 0, 1.0e5);
    Chicken* far = creatures->animals().spawn_hatched(feet + side * 30.0, false, false, 0, 1.0e5);
    ASSERT_TRUE(near && far);
    h.s.frame();
    h.s.player->inv.give(Items::GRASS_TUFT, 1);
    h.s.player->drop_item(Items::GRASS_TUFT, false);
    DropItem* tuft = nullptr;
    for (engine::Node* c : h.s.world->children())
        if (auto* d = dynamic_cast<DropItem*>(c); d && d->item == Items::GRASS_TUFT) tuft = d;
    ASSERT_NE(tuft, nullptr);
    const glm::dvec3 at(tuft->global_position());
    // Checks the setup first: the expectations below mean something only if the tuft really lies
    // between the two ranges.
    ASSERT_LT(glm::length(near->position() - at), 16.0);
    ASSERT_GT(glm::length(far->position() - at), 16.0);
    // No frame has run since the drop, so the call must reach the chicken inside drop_item itself.
    EXPECT_LT(glm::length(near->feed_at - at), 0.5);
    EXPECT_GT(glm::length(far->feed_at - at), 1.0);
}
