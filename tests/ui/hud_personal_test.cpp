// The personal panel on the headless widget tree: pick, swap, drop, gear,
// quick slots, the journal and the tech tree.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/texture_rect.h"
#include "items/items.h"
#include "planet/vox.h"
#include "ui/hud_fixture.h"
#include "hud_test_seam.h"

namespace {

// Reads the number drawn on a cell. The cell must hold a Label named "Count", as the cast is used
// unchecked; an empty cell gives an empty string, not "0".
std::string count_of(engine::Control* cell) { return dynamic_cast<engine::Label*>(cell->find_child("Count"))->text(); }
// The tests press this inner button to go the way of a real click, and call select_cell directly
// where the click itself is not the point.
engine::Button* btn_of(engine::Control* cell) { return dynamic_cast<engine::Button*>(cell->find_child("Btn")); }

// Collects label texts from the direct children of a box, in order. With an empty name each child
// is itself taken as the label; otherwise the label is searched for inside the child. Children
// without such a label are skipped, so an index in the result matches a row only if each row has
// one.
std::vector<std::string> texts_of(engine::Control* box, std::string_view child) {
    std::vector<std::string> out;
    for (int i = 0; i < box->child_count(); ++i) {
        engine::Node* n = box->child(i);
        auto* l = dynamic_cast<engine::Label*>(child.empty() ? n : n->find_child(child));
        if (l) out.push_back(l->text());
    }
    return out;
}

// Ten different items, one stack each, in id order.
void ten_items(HudScene& s) {
    // The inventory maps an item to its count, while the order list decides which cell it lands
    // in. Both have to be filled: item number i of this list shows up in cell i, with a count of
    // 2.
    const ItemId items[] = {Vox::COBBLE, Vox::DIRT, Vox::SAND, Vox::GLASS, Items::STICK,
                            Items::ROPE, Items::IRON_INGOT, Items::COPPER_INGOT, Items::CHARCOAL, Items::HOE};
    for (ItemId i : items) {
        s.hero->inventory[i] = 2;
        s.hero->order.push_back(i);
    }
}

// Opens with an empty journal. Calling it again after a close shows the hero's current state.
void open(HudScene& s) { s.hud->toggle_personal(true, s.hero->inventory, {}); }

}  // namespace

TEST(HudPersonal, picking_cell_3_then_7_swaps_them_and_an_empty_cell_clears_the_pick) {
    HudScene s;
    ten_items(s);
    open(s);
    // A copy, because the swap changes the hero's own list in place.
    const std::vector<ItemId> before = s.hero->order;
    btn_of(s.hud->personal().cells()[3])->press();
    EXPECT_EQ(s.hud->personal().picked_slot(), 3);
    EXPECT_EQ(s.hud->personal().picked_item(), before[3]);
    // The border is how the pick is shown: 3 px on the picked cell, 2 px on the others. It must
    // fall back to 2 once the pick is used up.
    EXPECT_EQ(s.hud->personal().cells()[3]->style.border_px, 3.0f);
    btn_of(s.hud->personal().cells()[7])->press();
    // The swap is made in the hero's order list, so it outlasts the panel, and it clears both the
    // picked slot and the picked item.
    EXPECT_EQ(s.hero->order[3], before[7]);
    EXPECT_EQ(s.hero->order[7], before[3]);
    EXPECT_EQ(s.hud->personal().picked_slot(), -1);
    EXPECT_EQ(s.hud->personal().picked_item(), -1);
    EXPECT_EQ(s.hud->personal().cells()[3]->style.border_px, 2.0f);

    const std::vector<ItemId> now = s.hero->order;
    // The ten stacks fill cells 0 to 9, so cell 20 is inside the grid but empty.
    s.hud->personal().select_cell(20);  // an empty cell without a pick: nothing moves
    EXPECT_EQ(s.hero->order, now);
    EXPECT_EQ(s.hud->personal().picked_slot(), -1);
    EXPECT_EQ(s.hud->personal().pick_label()->text(), "Выберите предмет в сетке");
    s.hud->personal().select_cell(2);
    s.hud->personal().select_cell(2);  // the picked cell again keeps it
    EXPECT_EQ(s.hud->personal().picked_slot(), 2);
    s.hud->personal().select_cell(999);  // beyond the grid: nothing
}

TEST(HudPersonal, seventy_five_planks_with_a_stack_on_the_belt_show_15_in_the_bag_and_60_on_the_belt) {
    HudScene s;
    // A stack holds 60. The belt shows one full stack and the bag shows what is left, 75 - 60 =
    // 15; the same planks must not be counted in both places.
    s.hero->inventory = {{Vox::PLANKS, 75}};
    s.hero->order = {Vox::PLANKS};
    s.hero->hotbar = {Vox::PLANKS};
    open(s);
    EXPECT_EQ(count_of(s.hud->personal().cells()[0]), "15");
    EXPECT_EQ(count_of(s.hud->personal().cells()[1]), "");
    EXPECT_EQ(count_of(s.hud->personal().quick_cells()[0]), "60");
    // One bag cell and one belt cell make the 2 in use, and the total counts the planks of both.
    EXPECT_EQ(s.hud->personal().weight_label()->text(), "Занято ячеек: 2 / 49 (с поясом)      всего предметов: 75");
}

TEST(HudPersonal, dropping_all_clears_the_pick_and_one_keeps_it) {
    HudScene s;
    ten_items(s);
    open(s);
    s.hud->personal().select_cell(0);
    // False drops a single piece: 2 become 1, and the label is rewritten with the new count while
    // the pick stays.
    s.hud->personal().drop_selected(false);
    EXPECT_EQ(s.hero->inventory[Vox::COBBLE], 1);
    EXPECT_EQ(s.hud->personal().picked_slot(), 0);
    EXPECT_EQ(s.hud->personal().pick_label()->text(), std::string(Items::name_of(Vox::COBBLE)) + " — 1 шт");
    s.hud->personal().drop_selected(true);
    // The entry is gone from the map rather than left at zero, and with nothing left to hold the
    // pick is cleared as well.
    EXPECT_EQ(s.hero->inventory.count(Vox::COBBLE), 0u);
    EXPECT_EQ(s.hud->personal().picked_slot(), -1);
    EXPECT_EQ(s.hud->personal().cells()[0]->style.border_px, 2.0f);
}

TEST(HudPersonal, quick_cell_without_a_pick_only_prompts_and_with_one_pins) {
    HudScene s;
    ten_items(s);
    open(s);
    // With no pick the press must not pin anything; it just tells the player what to do first.
    btn_of(s.hud->personal().quick_cells()[4])->press();
    EXPECT_EQ(s.hud->personal().pick_label()->text(), "Сначала выберите предмет в сетке");
    EXPECT_TRUE(s.hero->pins.empty());
    s.hud->personal().select_cell(1);
    btn_of(s.hud->personal().quick_cells()[4])->press();
    ASSERT_EQ(s.hero->pins.size(), 1u);
    // The fake hero records a pin as belt slot and item. Pinning uses up the pick, so a second
    // press on a quick cell would prompt again.
    EXPECT_EQ(s.hero->pins[0], std::make_pair(4, s.hero->order[1]));
    EXPECT_EQ(s.hud->personal().picked_item(), -1);
}

TEST(HudPersonal, wearing_a_flashlight_enables_the_torch_button_and_taking_it_off_disables_it) {
    HudScene s;
    s.hero->inventory = {{Items::FLASHLIGHT, 1}};
    s.hero->order = {Items::FLASHLIGHT};
    open(s);
    // Having the flashlight in the bag is not enough; the button depends on the one being worn.
    EXPECT_TRUE(s.hud->personal().torch_button()->disabled);
    s.hud->personal().select_cell(0);
    // The light cell works in two directions: with an item picked it puts that on, and with no
    // pick it takes the worn one off.
    btn_of(s.hud->personal().light_cell())->press();
    EXPECT_FALSE(s.hud->personal().torch_button()->disabled);
    EXPECT_EQ(s.hud->personal().torch_button()->text(), "Включить");
    s.hud->personal().torch_button()->press();
    EXPECT_EQ(s.hud->personal().torch_button()->text(), "Выключить");
    btn_of(s.hud->personal().light_cell())->press();  // nothing picked: take it off
    EXPECT_TRUE(s.hud->personal().torch_button()->disabled);
}

TEST(HudPersonal, the_tech_tree_marks_made_open_and_locked_rows) {
    HudScene s;
    // An entry with prerequisites, made once they are.
    const UnlockRow* gated = nullptr;
    // At least two prerequisites are needed, so that one can be made and another still be lacking.
    // The row is found by searching, which keeps the test independent of the item table's order.
    for (const UnlockRow& u : Items::unlocks())
        if (u.needs().size() >= 2) {
            gated = &u;
            break;
        }
    ASSERT_NE(gated, nullptr);
    s.hero->progress.mark_crafted(gated->needs()[0]);
    open(s);
    s.hud->personal().select_tab(2);
    EXPECT_TRUE(s.hud->personal().pages()[2]->visible);
    EXPECT_FALSE(s.hud->personal().pages()[0]->visible);
    const std::vector<std::string> marks = texts_of(s.hud->personal().tech_box(), "Mark");
    const std::vector<std::string> rows = texts_of(s.hud->personal().tech_box(), "Text");
    ASSERT_EQ(rows.size(), Items::unlocks().size());
    // The rows follow the order of the unlock table, so the distance from its start is the row's
    // index. This relies on unlocks() handing out the same contiguous storage each time.
    const size_t at = size_t(gated - Items::unlocks().data());
    EXPECT_EQ(marks[at], "×");
    std::string missing;
    // Joins the names with ", " and puts no separator before the first.
    for (const std::string& m : Items::missing_for(gated->item, s.hero->progress)) missing += (missing.empty() ? "" : ", ") + m;
    EXPECT_EQ(rows[at], std::string(Items::name_of(gated->item)) + " — нужно: " + missing);
    EXPECT_EQ(missing.find(std::string(Items::name_of(gated->needs()[0]))), std::string::npos) << "made ones are not named";

    for (ItemId n : gated->needs()) s.hero->progress.mark_crafted(n);
    // The panel is closed and opened again so that its rows are filled from the changed progress.
    // The mark goes from × with something lacking, to ○ with all prerequisites made, to ✓ once the
    // item itself is made.
    s.hud->toggle_personal(false, {}, {});
    open(s);
    EXPECT_EQ(texts_of(s.hud->personal().tech_box(), "Mark")[at], "○");
    s.hero->progress.mark_crafted(gated->item);
    s.hud->toggle_personal(false, {}, {});
    open(s);
    EXPECT_EQ(texts_of(s.hud->personal().tech_box(), "Mark")[at], "✓");
    EXPECT_EQ(s.hud->personal().tab(), 2) << "reopens on the page shown last";
}

TEST(HudPersonal, the_journal_numbers_its_entries_or_gives_one_line_of_advice) {
    HudScene s;
    open(s);
    EXPECT_EQ(texts_of(s.hud->personal().journal_box(), ""), std::vector<std::string>{"Записей пока нет. Ищите бортовые журналы."});
    s.hud->toggle_personal(false, {}, {});
    // The second note is one unbroken run of letters, the hard case for wrapping because it offers
    // no space to break at.
    s.hud->toggle_personal(true, {}, {"Первая запись", std::string(10000, 'a')});
    const std::vector<std::string> rows = texts_of(s.hud->personal().journal_box(), "");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], "1. Первая запись");
    // rfind with position 0 asks whether the row starts with this text, without comparing all ten
    // thousand letters.
    EXPECT_EQ(rows[1].rfind("2. aaa", 0), 0u);
    s.hud->update_layout();  // a 10 kB note wraps without a stall
}

TEST(HudPersonal, the_question_mark_opens_the_picked_or_held_item_or_asks_for_one) {
    HudScene s;
    open(s);
    s.hud->personal().guide_from_bag();
    EXPECT_EQ(s.hud->notice(), "Выбери предмет в сумке, потом нажми «?»");
    EXPECT_EQ(s.hud->card_item(), -1);
    // With nothing picked, the item held from the belt is the one explained.
    s.hero->hotbar = {Items::PICK_IRON};
    s.hud->personal().guide_from_bag();
    EXPECT_EQ(s.hud->card_item(), Items::PICK_IRON);
    ten_items(s);
    // The belt still holds the pickaxe here, so this also proves that a picked cell goes before
    // the held item.
    s.hud->personal().select_cell(2);
    s.hud->personal().guide_from_bag();
    EXPECT_EQ(s.hud->card_item(), s.hero->order[2]);
}

TEST(HudPersonal, a_ten_kilobyte_journal_note_wraps_into_many_lines_and_keeps_all_its_text) {
    HudScene s;
    std::string note;
    while (note.size() < 10 * 1024) note += "Запись бортового журнала: обшивка пробита, связь потеряна. ";
    // The tab is chosen before the panel opens, and opening keeps that page.
    s.hud->personal().select_tab(1);
    s.hud->toggle_personal(true, s.hero->inventory, {note});
    // A frame has to pass before the wrapped lines are read.
    s.frame();
    ASSERT_EQ(s.hud->personal().journal_box()->child_count(), 1);
    auto* row = dynamic_cast<engine::Label*>(s.hud->personal().journal_box()->child(0));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(), "1. " + note);
    EXPECT_GT(row->lines().size(), 50u);
    // The limit is in bytes. A Cyrillic letter takes two in UTF-8, so 600 bytes are about 300
    // letters.
    for (const std::string& line : row->lines()) EXPECT_LE(line.size(), 600u);
}

TEST(HudPersonal, the_open_panels_leave_the_belt_and_the_vitals_in_sight_on_a_720_px_screen) {
    HudScene s;
    open(s);
    s.hud->update_layout();
    // The top of the first heart is the line the panels must stay above: 720 - 96 = 624.
    const float vitals_top = HudTestSeam::hearts(*s.hud)[0]->global_rect().position.y;
    ASSERT_NEAR(vitals_top, 720 - 96, 0.5f);
    const struct {
        const char* name;
        engine::Control* panel;
    } panels[] = {{"personal", s.hud->personal().panel()}, {"crafting", s.hud->crafting().panel()}, {"container", s.hud->pod_panel().panel()}};
    // Each panel is shown and laid out in turn, and none is hidden again, so the later ones are
    // measured with the earlier ones still visible.
    for (const auto& p : panels) {
        ASSERT_NE(p.panel, nullptr) << p.name;
        p.panel->visible = true;  // laid out as when open
        s.hud->update_layout();
        const engine::Rect2 r = p.panel->global_rect();
        EXPECT_GE(r.position.y, 0.0f) << p.name;
        EXPECT_LE(r.position.y + r.size.y, vitals_top) << p.name;
        // The centre is the left edge plus half the width, here the middle of a 1280 px wide
        // screen.
        EXPECT_NEAR(r.position.x + r.size.x / 2, 640.0f, 0.5f) << p.name << " stays centred across";
    }
}
