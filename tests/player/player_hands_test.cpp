// The hands inside the hero: the left button digs the aimed block into the
// bag, the right button builds against the aimed face, the middle button
// picks the aimed block from the belt.
#include <algorithm>

#include "hero_scene.h"
#include "items/contents.h"
#include "items/items.h"
#include "player/hero_hands.h"

namespace {

// Selects by belt position, because the select call takes an index and not an item. A failed
// assertion here returns from this helper only, so the calling test goes on with its old
// selection.
void select_item(Player& p, int item) {
    const auto& belt = p.inv.hotbar;
    const auto it = std::find(belt.begin(), belt.end(), item);
    ASSERT_NE(it, belt.end());
    p.inv.select(int(it - belt.begin()));
}

}  // namespace

// One scene runs through digging, building and picking in turn, and each part uses what the last
// one left: the dirt dug first is the only block there is to build with later.
TEST(PlayerHands, digs_down_and_builds_a_wall_block) {
    HeroScene hs;
    ASSERT_TRUE(hs.run_until_idle());
    const BlockCell c = hs.spawn_cell();
    const int top = 66;
    hs.flatten(c, top, 4, Vox::DIRT);
    hs.stand(c, top);
    ASSERT_NE(hs.player->hands(), nullptr);
    // Starting from an empty bag makes the exact counts below meaningful.
    hs.player->inv.inventory.clear();
    hs.player->inv.refresh_hotbar();
    hs.player->inv.give(Items::SHOVEL_IRON, 1);
    select_item(*hs.player, Items::SHOVEL_IRON);

    // Look straight down at the ground under the feet and hold the button.
    hs.player->look().set_pitch(-1.5);
    // Setting the pitch alone is not enough here: the basis is applied next and the target is
    // refreshed last, so that the aim can be read before any frame has run.
    hs.player->apply_basis();
    hs.player->update_target();
    ASSERT_TRUE(hs.player->look().target().has_value());
    const BlockCell ground = hs.player->look().target()->block;
    EXPECT_EQ(ground.y, top);
    hs.input.push(engine::InputEvent::button_event(engine::MouseButton::LEFT, true));
    // Stops as soon as the block turns to air. The limit of 20 frames makes a dig that never
    // finishes fail the check below instead of looping forever.
    for (int k = 0; k < 20 && hs.world->get_block_ijy(ground.face, ground.i, ground.j, ground.y) != Vox::AIR; ++k)
        hs.frame();
    // The release gets a frame of its own, so the mining progress is read with the button up.
    hs.input.push(engine::InputEvent::button_event(engine::MouseButton::LEFT, false));
    hs.frame();
    EXPECT_EQ(hs.world->get_block_ijy(ground.face, ground.i, ground.j, ground.y), Vox::AIR);
    EXPECT_EQ(Contents::count(hs.player->inv.inventory, Vox::DIRT), 1);
    EXPECT_EQ(hs.player->tool_wear.at(Items::SHOVEL_IRON), 49);
    EXPECT_EQ(hs.player->hands()->mining().mine_fraction(), 0.0);

    // Stand again, look level along i at a wall block two columns away.
    hs.world->set_block_ijy(ground.face, ground.i, ground.j, ground.y, Vox::DIRT);
    // The dug block was put back first, so the hero stands on full ground at the same height as
    // before.
    hs.stand(c, top);
    const auto axes = Geom::grid_axes(c.face, c.i + 0.5, c.j + 0.5);
    // The ground's top block is at height 66, so the feet are in layer 67 and the level view runs
    // through layer 68, which is top + 2. The column between hero and wall stays empty for the new
    // block.
    const BlockCell wall{c.face, c.i + 2, c.j, top + 2};
    hs.world->set_block_ijy(wall.face, wall.i, wall.j, wall.y, Vox::STONE);
    hs.player->look().set_forward(axes[0]);
    hs.player->look().set_pitch(0.0);
    hs.player->apply_basis();
    hs.frame();
    ASSERT_TRUE(hs.player->look().target().has_value());
    EXPECT_EQ(hs.player->look().target()->block, wall);
    select_item(*hs.player, Vox::DIRT);
    hs.input.push(engine::InputEvent::button_event(engine::MouseButton::RIGHT, true));
    hs.frame();
    // The block lands in the empty cell in front of the aimed wall, at i + 1, and not in the
    // wall's own cell at i + 2. It uses up the single dirt.
    EXPECT_EQ(hs.world->get_block_ijy(c.face, c.i + 1, c.j, top + 2), Vox::DIRT);
    EXPECT_EQ(Contents::count(hs.player->inv.inventory, Vox::DIRT), 0);

    // The middle button takes a lying log from the belt.
    hs.player->inv.give(Vox::LOG, 2);
    hs.player->inv.select(0);
    // The lying log is a different block id from the LOG item on the belt, so the pick has to
    // match the two. It replaces the dirt just built and becomes the nearest block in view.
    hs.world->set_block_ijy(c.face, c.i + 1, c.j, top + 2, Vox::LOG_I);
    hs.frame();
    hs.input.push(engine::InputEvent::button_event(engine::MouseButton::MIDDLE, true));
    hs.frame();
    EXPECT_EQ(hs.player->inv.held_item(), Vox::LOG);
}

TEST(PlayerHands, digs_and_builds_across_a_face_seam) {
    HeroScene hs;
    ASSERT_TRUE(hs.run_until_idle());
    // Stand on the edge column i = 1 of face 4 and look toward lower i,
    // across the seam onto the next face.
    const BlockCell c{4, 1, 2176, 0};
    const int top = 66;
    hs.player->set_position_d(HeroScene::standing_on(c, top));
    ASSERT_TRUE(hs.run_until_idle());
    // Turns a column offset along i into a real cell, whichever face it falls on. With c.i = 1, an
    // offset of -2 gives i = -1, which is off this face and is wrapped onto its neighbour; the
    // height passes through unchanged.
    auto cell_across = [&](int di, int y) {
        const ColumnRef w = Geom::wrap_column(c.face, c.i + di, c.j);
        return BlockCell{w.face, w.i, w.j, y};
    };
    // Lays a lane one column wide and six long: stone from 64 to 66, air from 67 to 72. This
    // removes terrain that could stop the view or the hero.
    for (int di = -3; di <= 2; ++di)
        for (int y = top - 2; y <= top + 6; ++y) {
            const BlockCell k = cell_across(di, y);
            hs.world->set_block_ijy(k.face, k.i, k.j, y, y <= top ? Vox::STONE : Vox::AIR);
        }
    const BlockCell wall = cell_across(-2, top + 2);
    const BlockCell front = cell_across(-1, top + 2);
    // Without this the test could pass while staying on a single face.
    ASSERT_NE(wall.face, c.face);
    hs.world->set_block_ijy(wall.face, wall.i, wall.j, wall.y, Vox::STONE);
    hs.world->set_block_ijy(front.face, front.i, front.j, front.y, Vox::STONE);
    ASSERT_TRUE(hs.run_until_idle());
    hs.stand(c, top);

    hs.player->inv.inventory.clear();
    hs.player->inv.refresh_hotbar();
    hs.player->inv.give(Items::PICK_STONE, 1);
    select_item(*hs.player, Items::PICK_STONE);
    // The first grid axis points toward higher i, so it is negated to face the seam.
    hs.player->look().set_forward(-Geom::grid_axes(c.face, c.i + 0.5, c.j + 0.5)[0]);
    hs.player->look().set_pitch(0.0);
    hs.player->apply_basis();
    hs.frame();
    ASSERT_TRUE(hs.player->look().target().has_value());
    ASSERT_EQ(hs.player->look().target()->block, front);

    hs.input.push(engine::InputEvent::button_event(engine::MouseButton::LEFT, true));
    // Digging stone with the stone pick is given up to 90 frames, against 20 for dirt with the
    // iron shovel.
    for (int k = 0; k < 90 && hs.world->get_block_ijy(front.face, front.i, front.j, front.y) != Vox::AIR; ++k)
        hs.frame();
    hs.input.push(engine::InputEvent::button_event(engine::MouseButton::LEFT, false));
    hs.frame();
    EXPECT_EQ(hs.world->get_block_ijy(front.face, front.i, front.j, front.y), Vox::AIR);
    // The block was stone but the bag receives cobble, which is then the item to build with.
    EXPECT_EQ(Contents::count(hs.player->inv.inventory, Vox::COBBLE), 1);

    // The ray now finds the wall behind; the cobble goes back across the seam.
    ASSERT_TRUE(hs.player->look().target().has_value());
    EXPECT_EQ(hs.player->look().target()->block, wall);
    // prev is the cell the view passed through just before the hit, and it is where a build goes.
    // Here it has to be the cell just dug out.
    EXPECT_EQ(hs.player->look().target()->prev, front);
    select_item(*hs.player, Vox::COBBLE);
    hs.input.push(engine::InputEvent::button_event(engine::MouseButton::RIGHT, true));
    hs.frame();
    EXPECT_EQ(hs.world->get_block_ijy(front.face, front.i, front.j, front.y), Vox::COBBLE);
    EXPECT_EQ(Contents::count(hs.player->inv.inventory, Vox::COBBLE), 0);
}

TEST(PlayerHands, the_click_that_captures_the_pointer_neither_digs_nor_builds) {
    HeroScene hs;
    ASSERT_TRUE(hs.run_until_idle());
    const BlockCell c = hs.spawn_cell();
    const int top = 66;
    hs.flatten(c, top, 4, Vox::DIRT);
    hs.stand(c, top);
    hs.player->inv.inventory.clear();
    hs.player->inv.refresh_hotbar();
    hs.player->inv.give(Items::SHOVEL_IRON, 1);
    hs.player->inv.give(Vox::STONE, 4);
    hs.player->look().set_pitch(-1.5);
    hs.player->apply_basis();
    hs.player->update_target();
    ASSERT_TRUE(hs.player->look().target().has_value());
    const BlockCell ground = hs.player->look().target()->block;
    // A right click would build in this cell, so it is watched along with the ground block that a
    // left click would dig.
    const BlockCell front = hs.player->look().target()->prev;
    const auto block = [&](const BlockCell& k) { return hs.world->get_block_ijy(k.face, k.i, k.j, k.y); };
    const BlockId front_before = block(front);

    struct Case {
        engine::MouseButton button;
        int item;
    };
    for (const Case& cs : {Case{engine::MouseButton::LEFT, Items::SHOVEL_IRON}, Case{engine::MouseButton::RIGHT, Vox::STONE}}) {
        SCOPED_TRACE(int(cs.button));
        select_item(*hs.player, cs.item);
        // Frees the pointer again for each button, since the previous case ended with it captured.
        hs.player->controls().capture_pointer(false);
        // Held long enough to dig dirt with an iron shovel several times over.
        hs.input.push(engine::InputEvent::button_event(cs.button, true));
        // This is twice the 20 frames allowed for the real dig at the end, so a press that leaked
        // through would show.
        for (int k = 0; k < 40; ++k) hs.frame();
        EXPECT_TRUE(hs.player->pointer_captured);
        EXPECT_EQ(hs.player->hands()->mining().mine_fraction(), 0.0);
        hs.input.push(engine::InputEvent::button_event(cs.button, false));
        hs.frame();
        EXPECT_EQ(block(ground), Vox::DIRT);
        EXPECT_EQ(block(front), front_before);
        EXPECT_EQ(Contents::count(hs.player->inv.inventory, Vox::DIRT), 0);
        EXPECT_EQ(Contents::count(hs.player->inv.inventory, Vox::STONE), 4);
    }

    // Once captured, the next press digs as always.
    select_item(*hs.player, Items::SHOVEL_IRON);
    // The aim and tool match the first case; only the pointer differs, being captured already. A
    // dig now shows that the earlier presses did nothing because of the capture, not because of a
    // bad aim.
    hs.input.push(engine::InputEvent::button_event(engine::MouseButton::LEFT, true));
    for (int k = 0; k < 20 && block(ground) != Vox::AIR; ++k) hs.frame();
    hs.input.push(engine::InputEvent::button_event(engine::MouseButton::LEFT, false));
    hs.frame();
    EXPECT_EQ(block(ground), Vox::AIR);
}

TEST(PlayerHands, the_pager_on_the_belt_is_used_as_its_key_is) {
    HeroScene hs;
    ASSERT_TRUE(hs.run_until_idle());
    const BlockCell c = hs.spawn_cell();
    hs.flatten(c, 66, 4);
    hs.stand(c, 66);
    hs.player->inv.inventory.clear();
    hs.player->inv.refresh_hotbar();
    hs.player->inv.give(Items::PAGER, 1);
    select_item(*hs.player, Items::PAGER);
    hs.player->look().set_pitch(0.0);
    hs.player->apply_basis();
    // Goes through the use button rather than the pager's key, with the pager as the held item.
    hs.input.push(engine::InputEvent::button_event(engine::MouseButton::RIGHT, true));
    hs.frame();
    hs.input.push(engine::InputEvent::button_event(engine::MouseButton::RIGHT, false));
    hs.frame();
    // Offline the pager answers as its key does: no signal out of a network game.
    EXPECT_EQ(hs.hud->notice(), "Пейджер ловит только в сетевой игре");
    // A refused press must leave the panel shut as well as show the notice.
    EXPECT_FALSE(hs.hud->pager_open);
}
