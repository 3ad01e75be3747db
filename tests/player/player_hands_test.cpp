// The hands inside the hero: the left button digs the aimed block into the
// bag, the right button builds against the aimed face, the middle button
// picks the aimed block from the belt.
#include <algorithm>

#include "hero_scene.h"
#include "items/contents.h"
#include "items/items.h"
#include "player/hero_hands.h"

namespace {

void select_item(Player& p, int item) {
    const auto& belt = p.inv.hotbar;
    const auto it = std::find(belt.begin(), belt.end(), item);
    ASSERT_NE(it, belt.end());
    p._select(int(it - belt.begin()));
}

}  // namespace

TEST(PlayerHands, digs_down_and_builds_a_wall_block) {
    HeroScene hs;
    ASSERT_TRUE(hs.run_until_idle());
    const BlockCell c = hs.spawn_cell();
    const int top = 66;
    hs.flatten(c, top, 4, Vox::DIRT);
    hs.stand(c, top);
    ASSERT_NE(hs.player->hands(), nullptr);
    hs.player->inv.inventory.clear();
    hs.player->_refresh_hotbar();
    hs.player->give(Items::SHOVEL_IRON, 1);
    select_item(*hs.player, Items::SHOVEL_IRON);

    // Look straight down at the ground under the feet and hold the button.
    hs.player->_pitch = -1.5;
    hs.player->_apply_basis();
    hs.player->_update_target();
    ASSERT_TRUE(hs.player->_target.has_value());
    const BlockCell ground = hs.player->_target->block;
    EXPECT_EQ(ground.y, top);
    hs.input.push(engine::InputEvent::button_event(engine::MouseButton::LEFT, true));
    for (int k = 0; k < 20 && hs.world->get_block_ijy(ground.face, ground.i, ground.j, ground.y) != Vox::AIR; ++k)
        hs.frame();
    hs.input.push(engine::InputEvent::button_event(engine::MouseButton::LEFT, false));
    hs.frame();
    EXPECT_EQ(hs.world->get_block_ijy(ground.face, ground.i, ground.j, ground.y), Vox::AIR);
    EXPECT_EQ(Contents::count(hs.player->inv.inventory, Vox::DIRT), 1);
    EXPECT_EQ(hs.player->tool_wear.at(Items::SHOVEL_IRON), 49);
    EXPECT_EQ(hs.player->mine_fraction(), 0.0);

    // Stand again, look level along i at a wall block two columns away.
    hs.world->set_block_ijy(ground.face, ground.i, ground.j, ground.y, Vox::DIRT);
    hs.stand(c, top);
    const auto axes = Geom::grid_axes(c.face, c.i + 0.5, c.j + 0.5);
    const BlockCell wall{c.face, c.i + 2, c.j, top + 2};
    hs.world->set_block_ijy(wall.face, wall.i, wall.j, wall.y, Vox::STONE);
    hs.player->_fwd = axes[0];
    hs.player->_pitch = 0.0;
    hs.player->_apply_basis();
    hs.frame();
    ASSERT_TRUE(hs.player->_target.has_value());
    EXPECT_EQ(hs.player->_target->block, wall);
    select_item(*hs.player, Vox::DIRT);
    hs.input.push(engine::InputEvent::button_event(engine::MouseButton::RIGHT, true));
    hs.frame();
    EXPECT_EQ(hs.world->get_block_ijy(c.face, c.i + 1, c.j, top + 2), Vox::DIRT);
    EXPECT_EQ(Contents::count(hs.player->inv.inventory, Vox::DIRT), 0);

    // The middle button takes a lying log from the belt.
    hs.player->give(Vox::LOG, 2);
    hs.player->_select(0);
    hs.world->set_block_ijy(c.face, c.i + 1, c.j, top + 2, Vox::LOG_I);
    hs.frame();
    hs.input.push(engine::InputEvent::button_event(engine::MouseButton::MIDDLE, true));
    hs.frame();
    EXPECT_EQ(hs.player->inv.held_item(), Vox::LOG);
}
