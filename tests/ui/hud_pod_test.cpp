// The container panel on boxes and the bioprinter pod, driven offline through
// test props that offer the container interface.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_container.h"
#include "items/items.h"
#include "planet/vox.h"
#include "items/hud_container.h"
#include "ui/hud_fixture.h"
#include "ui/test_containers.h"

namespace {

// Opens the panel on a box that is still empty. Tests fill the contents afterwards, and those that
// read the drawn cells or the title call refresh_pod first.
TestBox* open_box(HudScene& s, ItemId kind, int prints = -1) {
    auto* box = s.game->make_child<TestBox>(kind, prints);
    s.hud->toggle_pod(true, box);
    return box;
}

// Keeps the rows in the given order and merges nothing, so three stacks of the same item stay
// three rows, which an inventory keyed by item could not express.
std::vector<ItemStack> stacks(std::initializer_list<std::pair<ItemId, int>> rows) {
    std::vector<ItemStack> out;
    for (auto [i, n] : rows) out.push_back({i, n});
    return out;
}

// Counts only visible cells, because the panel's list can also hold hidden ones.
int shown_cells(HUD& hud) {
    int n = 0;
    for (engine::Panel* c : hud.pod_panel().cells()) n += c->visible ? 1 : 0;
    return n;
}

// Fills `cells` cells of a chest: full stacks of cobble and one started stack of dirt.
void fill_chest(TestBox& box, int cells) {
    // For 98 cells this gives 97 full stacks, 9700 cobble, and 50 dirt in the last cell. Pass at
    // least 2, or the cobble entry has a count of zero.
    box.contents = {{Vox::COBBLE, (cells - 1) * Items::CHEST_STACK}, {Vox::DIRT, 50}};
}

}  // namespace

TEST(HudPod, two_hundred_fifty_items_show_100_100_50_in_a_chest_and_a_safe) {
    for (ItemId kind : {Items::CHEST, Items::SAFE}) {
        HudScene s;
        TestBox* box = open_box(s, kind);
        box->contents = {{Vox::COBBLE, 250}};
        s.hud->refresh_pod();
        EXPECT_EQ(s.hud->pod_panel().inside_stacks(), stacks({{Vox::COBBLE, 100}, {Vox::COBBLE, 100}, {Vox::COBBLE, 50}}));
        // Every cell of the container is shown, the empty ones too, although only 3 are in use.
        EXPECT_EQ(shown_cells(*s.hud), kind == Items::SAFE ? Items::SAFE_CELLS : Items::CHEST_CELLS);
        EXPECT_EQ(s.hud->pod_panel().title()->text(),
                  std::string(kind == Items::SAFE ? "Сейф" : "Сундук") + " · предметов: 250 · ячеек: 3/" +
                      std::to_string(Items::cells_of(kind)) + " (по 100 в ячейке)");
    }
}

TEST(HudPod, a_full_chest_refuses_a_new_item_but_tops_up_a_started_stack) {
    HudScene s;
    TestBox* box = open_box(s, Items::CHEST);
    fill_chest(*box, Items::CHEST_CELLS);
    ASSERT_EQ(Items::cells_used(box->contents, true), Items::CHEST_CELLS);
    const ItemId started = Vox::DIRT;
    ItemId fresh = Items::STICK;
    // The stick must be absent from the chest, otherwise it could join a stack there and the
    // refusal would not be tested.
    ASSERT_EQ(box->contents.count(fresh), 0u);
    s.hero->inventory = {{fresh, 5}, {started, 5}};
    s.hero->order = {fresh, started};
    // The index is a row in the hero's order: 0 is the new item, 1 is the dirt with a started
    // stack.
    s.hud->pod_panel().send_food(0);
    EXPECT_EQ(s.hud->notice(), "Сундук полон: ячеек 98");
    EXPECT_EQ(s.hero->inventory[fresh], 5);
    s.hud->pod_panel().send_food(1);
    // One item moves per call: 50 + 1 in the chest, 5 - 1 in the bag, with no new cell needed.
    EXPECT_EQ(box->contents[started], 51);
    EXPECT_EQ(s.hero->inventory[started], 4);
}

TEST(HudPod, bulk_with_two_free_cells_moves_sixty_and_says_not_all_fitted) {
    HudScene s;
    TestBox* box = open_box(s, Items::CHEST);
    fill_chest(*box, Items::CHEST_CELLS - 2);
    // Raising the dirt from 50 to 100 still uses one cell, so 96 cells are taken and exactly 2
    // stay free.
    box->contents[Vox::DIRT] = Items::CHEST_STACK;  // no started stack to top up
    const ItemId a = Items::STICK, b = Items::ROPE, c = Items::CHARCOAL;
    ASSERT_TRUE(box->contents.count(a) + box->contents.count(b) + box->contents.count(c) == 0);
    s.hero->inventory = {{a, 30}, {b, 30}, {c, 30}};
    s.hero->order = {a, b, c};
    // Each kind needs a cell of its own. Two kinds of 30 fill the two free cells, which makes the
    // 60 in the notice, and the third kind has nowhere to go.
    s.hud->pod_panel().load_all();
    EXPECT_EQ(s.hud->notice(), "Сложено: 60 - не всё влезло");
    EXPECT_EQ(Items::cells_used(box->contents, true), Items::CHEST_CELLS);
    // The sum is checked, not which kind stayed behind, so the test does not depend on the order
    // of loading.
    EXPECT_EQ(Contents::count(s.hero->inventory, a) + Contents::count(s.hero->inventory, b) +
                  Contents::count(s.hero->inventory, c), 30);
}

TEST(HudPod, a_drag_of_seven_px_takes_nothing_and_six_px_still_takes_one) {
    struct Case {
        float drag;
        int taken;
    };
    // The two cases sit on either side of the limit that tells a scroll from a tap.
    for (const Case c : {Case{7.0f, 0}, Case{6.0f, 1}}) {
        HudScene s;
        TestBox* box = open_box(s, Items::CHEST);
        // Forty full stacks make the list long enough to scroll, and the layout pass below has to
        // run before the scroll range is read.
        box->contents = {{Vox::COBBLE, 40 * Items::CHEST_STACK}};
        s.hud->refresh_pod();
        s.hud->update_layout();
        // Without more than 7 px of range the larger drag could not be told from a smaller one.
        ASSERT_GT(s.hud->pod_panel().scroll_right()->max_scroll(), 7.0f);
        const ItemId first = s.hud->pod_panel().inside_stacks()[0].item;
        const int before = Contents::count(box->contents, first);
        // Records the scroll position at the press. The take then compares it with the position at
        // release, so the scroll must be moved between these two calls.
        s.hud->pod_panel().note_scroll();  // the press-down on a cell
        s.hud->pod_panel().scroll_right()->set_scroll(c.drag);
        s.hud->pod_panel().take_back(0);
        EXPECT_EQ(before - Contents::count(box->contents, first), c.taken) << c.drag;
    }
}

TEST(HudPod, a_bot_takes_the_first_row_right_after_opening_and_a_full_bag_takes_nothing) {
    HudScene s;
    TestBox* box = open_box(s, Items::CHEST);
    box->contents = {{Items::STICK, 3}};
    // No press was noted and the panel was not refreshed after filling, yet the take has to work
    // from what the box holds now.
    s.hud->pod_panel().take_back(0);
    EXPECT_EQ(box->contents[Items::STICK], 2);
    EXPECT_EQ(s.hero->inventory[Items::STICK], 1);
    s.hud->pod_panel().take_back(5);  // beyond the list: nothing
    // Replaces the whole bag, so the stick taken earlier is gone too: every cell holds a full
    // cobble stack and no stick stack is left to top up.
    s.hero->inventory = {{Vox::COBBLE, Items::BAG_CELLS * Items::stack_of(Vox::COBBLE)}};
    s.hud->pod_panel().take_back(0);
    EXPECT_EQ(s.hud->notice(), "Нет места в сумке");
    EXPECT_EQ(box->contents[Items::STICK], 2);
}

TEST(HudPod, the_pod_offers_only_food_with_bio_value_and_keeps_what_it_holds) {
    HudScene s;
    TestBox* pod = open_box(s, -1, 2);
    ItemId food = -1;
    // Takes the first item with a positive bio value, so the test is not tied to one particular
    // food.
    for (ItemId id : Items::item_ids())
        if (Items::bio_value(id) > 0) {
            food = id;
            break;
        }
    ASSERT_GE(food, 0);
    s.hero->inventory = {{Vox::COBBLE, 5}, {food, 2}};
    s.hero->order = {Vox::COBBLE, food};
    pod->contents = {{food, 1}};
    s.hud->refresh_pod();
    // Cobble comes first in the hero's order but is not offered. The food therefore becomes row 0,
    // and send_food(0) below moves food and not cobble.
    EXPECT_EQ(s.hud->pod_panel().offer_stacks(), stacks({{food, 2}}));
    EXPECT_EQ(shown_cells(*s.hud), Items::SAFE_CELLS);
    EXPECT_EQ(s.hud->pod_panel().title()->text(), "Капсула — биопринтер · печатей тела: 2");
    s.hud->pod_panel().take_back(0);
    EXPECT_EQ(s.hud->notice(), "Сырьё из биопринтера не достать");
    s.hud->pod_panel().send_food(0);
    EXPECT_EQ(pod->contents[food], 2);
    EXPECT_EQ(s.hero->inventory[food], 1);
    s.hud->pod_panel().close();
    EXPECT_FALSE(s.hud->pod_open);
    EXPECT_FALSE(s.hud->pod_panel().panel()->visible);
}
