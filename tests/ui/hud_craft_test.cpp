// The crafting panel on the headless widget tree, against the real recipe table.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/texture_rect.h"
#include "items/items.h"
#include "planet/vox.h"
#include "ui/hud_fixture.h"

namespace {

// Collects the captions of the visible tab buttons. Being a set, it says which tabs are shown but
// nothing about their order.
std::set<std::string> shown_tabs(HUD& hud) {
    std::set<std::string> out;
    for (engine::Button* b : hud.crafting().cat_buttons())
        if (b->visible) out.insert(b->text());
    return out;
}

std::string count_of(engine::Control* cell) { return dynamic_cast<engine::Label*>(cell->find_child("Count"))->text(); }
glm::vec4 tint_of(engine::Control* cell) { return dynamic_cast<engine::TextureRect*>(cell->find_child("Icon"))->tint; }
// A cell shows an item if it has either a picture or a visible colour swatch, so the tests using
// this do not depend on which sprites are present.
bool has_icon(engine::Control* cell) {
    auto* icon = dynamic_cast<engine::TextureRect*>(cell->find_child("Icon"));
    auto* sw = cell->find_child("Swatch");
    return icon->texture() != nullptr || dynamic_cast<engine::CanvasItem*>(sw)->visible;
}

// Closes a panel that is already open first, so that changing stations goes through a full close
// and open. The stations and the bag are taken from the hero at the time of the call, so a test
// has to fill them before it.
void open_at(HudScene& s, std::string_view station) {
    if (s.hud->crafting_open) s.hud->toggle_crafting(false, s.hero->stations, s.hero->inventory, station);
    s.hud->toggle_crafting(true, s.hero->stations, s.hero->inventory, station);
}

// Finds the first recipe with this output at this station, as the output alone need not single out
// one recipe. A result of -1 means there is none and must not be used as an index.
int recipe_of(ItemId out, Station at) {
    for (int i = 0; i < int(Items::recipes().size()); ++i)
        if (Items::recipes()[size_t(i)].out == out && Items::recipes()[size_t(i)].station == at) return i;
    return -1;
}

}  // namespace

TEST(HudCraft, each_station_shows_only_the_tabs_of_its_own_recipes) {
    struct Case {
        const char* station;
        std::set<std::string> tabs;
    };
    const Case cases[] = {
        {"furnace", {"Все", "Блоки", "Еда", "Электро", "Быт"}},
        {"stove", {"Все", "Еда"}},
        {"cutter", {"Все", "Электро", "Быт"}},
    };
    for (const Case& c : cases) {
        // A new scene for each station keeps the tab and selection of the previous one out of the
        // result.
        HudScene s;
        open_at(s, c.station);
        EXPECT_EQ(shown_tabs(*s.hud), c.tabs) << c.station;
        for (int index : s.hud->crafting().row_recipe())
            EXPECT_EQ(Items::station_code(Items::recipes()[size_t(index)].station), c.station) << c.station;
    }
    HudScene s;
    open_at(s, "table");
    for (int index : s.hud->crafting().row_recipe()) {
        const Station at = Items::recipes()[size_t(index)].station;
        // The workbench lists hand recipes beside its own, so two stations are accepted here,
        // where the loop above demands an exact match.
        EXPECT_TRUE(at == Station::HAND || at == Station::TABLE) << index;
    }
    EXPECT_EQ(s.hud->crafting().title()->text(), "Верстак — крафт");
}

// A category is a number that also indexes the tab buttons: the next test presses cat_buttons()[5]
// and then reads category 5. Moving a tab therefore means changing these numbers as well.
TEST(HudCraft, the_category_rule_puts_weapons_and_gadgets_before_tools) {
    EXPECT_EQ(CraftPanel::recipe_cat(Items::PLASMA_CUTTER), 5);
    EXPECT_EQ(CraftPanel::recipe_cat(Items::SABER_RED), 5);
    EXPECT_EQ(CraftPanel::recipe_cat(Items::SCANNER), 4);
    EXPECT_EQ(CraftPanel::recipe_cat(Items::FLASHLIGHT), 4);
    EXPECT_EQ(CraftPanel::recipe_cat(Items::POD), 6);
    EXPECT_EQ(CraftPanel::recipe_cat(Items::HOE), 1);
    EXPECT_EQ(CraftPanel::recipe_cat(Items::PICK_IRON), 1);
    EXPECT_EQ(CraftPanel::recipe_cat(Vox::GLASS), 2);
    EXPECT_EQ(CraftPanel::recipe_cat(Items::CHARCOAL), 7);
}

TEST(HudCraft, a_weapon_tab_at_the_workbench_falls_back_to_all_at_a_stove) {
    HudScene s;
    open_at(s, "table");
    s.hud->crafting().cat_buttons()[5]->press();
    EXPECT_EQ(s.hud->crafting().category(), 5);
    ASSERT_FALSE(s.hud->crafting().row_recipe().empty());
    for (int index : s.hud->crafting().row_recipe()) EXPECT_EQ(CraftPanel::recipe_cat(Items::recipes()[size_t(index)].out), 5);
    open_at(s, "stove");
    // The stove has no weapon recipes, so keeping category 5 would leave an empty list. The panel
    // falls back to 0, the tab that shows all.
    EXPECT_EQ(s.hud->crafting().category(), 0);
    ASSERT_FALSE(s.hud->crafting().row_recipe().empty());
    // The selection has to move along with the list: the weapon recipe chosen at the workbench is
    // not offered here, so the first row takes its place.
    EXPECT_EQ(s.hud->crafting().selected_recipe(), s.hud->crafting().row_recipe().front());
    EXPECT_EQ(Items::recipes()[size_t(s.hud->crafting().selected_recipe())].station, Station::STOVE);
    // A white tint marks the active tab, and any other tint an inactive one.
    EXPECT_EQ(s.hud->crafting().cat_buttons()[0]->tint, glm::vec4(1.0f));
    EXPECT_NE(s.hud->crafting().cat_buttons()[5]->tint, glm::vec4(1.0f));
}

TEST(HudCraft, two_inputs_and_fuel_fill_two_cells_a_charcoal_cell_and_six_empty_grey_ones) {
    HudScene s;
    const int silicon = recipe_of(Items::SILICON, Station::FURNACE);
    ASSERT_GE(silicon, 0);
    // The checks below rest on this shape of the recipe: two inputs take cells 0 and 1, one unit
    // of fuel takes cell 2, and cells 3 to 8 stay empty.
    ASSERT_EQ(Items::recipes()[size_t(silicon)].inputs().size(), 2u);
    ASSERT_EQ(Items::recipes()[size_t(silicon)].fuel, 1);
    // Enough sand but no charcoal puts both states into one grid: grey for an ingredient that is
    // held and reddish for one that is missing.
    s.hero->inventory = {{Vox::SAND, 2}};
    open_at(s, "furnace");
    s.hud->crafting().select_recipe(silicon);
    auto& g = s.hud->crafting().grid_cells();
    EXPECT_EQ(count_of(g[0]), "2");
    EXPECT_EQ(g[0]->style.fill, glm::vec4(0.55f, 0.55f, 0.57f, 1.0f)) << "two sand held";
    EXPECT_EQ(g[1]->style.fill, glm::vec4(0.62f, 0.42f, 0.42f, 1.0f)) << "no charcoal held";
    EXPECT_TRUE(has_icon(g[2]));
    EXPECT_EQ(count_of(g[2]), "") << "one fuel unit shows no count";
    for (size_t i = 3; i < 9; ++i) {
        EXPECT_FALSE(has_icon(g[i])) << i;
        EXPECT_EQ(g[i]->style.fill, glm::vec4(0.55f, 0.55f, 0.57f, 1.0f)) << i;
    }
    EXPECT_EQ(tint_of(s.hud->crafting().result_cell()), glm::vec4(0.6f, 0.6f, 0.62f, 1.0f)) << "cannot be made";
}

TEST(HudCraft, a_group_ingredient_counts_every_kind_of_planks) {
    HudScene s;
    const int stick = recipe_of(Items::STICK, Station::HAND);
    // One birch and one spruce, with no plain planks in the bag: the ingredient names a group, so
    // both kinds count towards it.
    s.hero->inventory = {{Vox::BIRCH_PLANKS, 1}, {Vox::SPRUCE_PLANKS, 1}};
    open_at(s, "table");
    s.hud->crafting().select_recipe(stick);
    EXPECT_EQ(s.hud->crafting().grid_cells()[0]->style.fill, glm::vec4(0.55f, 0.55f, 0.57f, 1.0f));
    EXPECT_EQ(tint_of(s.hud->crafting().result_cell()), glm::vec4(1.0f));
    // The ingredient wording comes from the same item functions the game uses, so this pins the
    // layout of the text: name, amount made, needs and place.
    EXPECT_EQ(s.hud->crafting().recipe_info()->text(), std::string(Items::name_of(Items::STICK)) + " x4\nНужно: " + Items::inputs_text(stick) + "   (в руках)");
}

TEST(HudCraft, a_locked_recipe_stays_listed_dimmed_with_what_to_make_first) {
    HudScene s;
    open_at(s, "table");
    // Holds a position in the list, not a recipe index; row_recipe turns one into the other. With
    // no break in the loop, it ends on the last locked row.
    int k_locked = -1;
    for (int k = 0; k < int(s.hud->crafting().row_recipe().size()); ++k)
        if (!Items::recipe_unlocked(s.hud->crafting().row_recipe()[size_t(k)], s.hero->progress)) k_locked = k;
    ASSERT_GE(k_locked, 0) << "the workbench needs a gated recipe";
    const int index = s.hud->crafting().row_recipe()[size_t(k_locked)];
    const auto& row = s.hud->crafting().rows()[size_t(k_locked)];
    EXPECT_TRUE(row.cell->visible);
    EXPECT_EQ(tint_of(row.cell), glm::vec4(0.55f, 0.55f, 0.58f, 1.0f));
    const std::string name(Items::name_of(Items::recipes()[size_t(index)].out));
    // With a start position of 0, rfind can match only at the beginning, so this is a prefix test.
    // The item named after the prefix is left open.
    EXPECT_EQ(row.btn->tooltip.rfind(name + " — заперто: сначала сделайте ", 0), 0u) << row.btn->tooltip;
    s.hud->crafting().select_row(k_locked);
    EXPECT_NE(s.hud->crafting().recipe_info()->text().find("Ещё не открыто: сначала сделайте — "), std::string::npos);
}

TEST(HudCraft, hovering_shows_a_line_until_redraw_and_create_makes_the_selected_recipe) {
    HudScene s;
    open_at(s, "table");
    ASSERT_GE(s.hud->crafting().row_recipe().size(), 3u);
    s.hud->crafting().select_row(1);
    const int selected = s.hud->crafting().row_recipe()[1];
    // Kept for comparison: hovering must replace this line, and the refresh further down must
    // bring back exactly the same one.
    const std::string line = s.hud->crafting().recipe_info()->text();
    s.hud->crafting().hover_row(2);
    EXPECT_NE(s.hud->crafting().recipe_info()->text(), line);
    s.hud->crafting().hover_row(9999);  // beyond the list: nothing
    s.hud->crafting().select_row(9999);
    s.hud->crafting().craft_button()->press();
    // The button still makes the recipe of row 1, so neither hovering over row 2 nor selecting a
    // row past the end has moved the selection.
    EXPECT_EQ(s.hero->crafts, std::vector<int>{selected});
    s.hud->refresh_crafting(s.hero->stations, s.hero->inventory);
    EXPECT_EQ(s.hud->crafting().recipe_info()->text(), line);
    // The selected row has a 3 px border, the others 2 px.
    EXPECT_EQ(s.hud->crafting().rows()[1].cell->style.border_px, 3.0f);
    EXPECT_EQ(s.hud->crafting().rows()[0].cell->style.border_px, 2.0f);
    // The row widgets outnumber the listed recipes, and the first one past the list must be
    // hidden. The check needs at least one such spare row to index.
    EXPECT_FALSE(s.hud->crafting().rows()[s.hud->crafting().row_recipe().size()].cell->visible);
}

TEST(HudCraft, the_bag_grid_shows_stacks_in_the_heros_order_and_closing_hides_the_panel) {
    HudScene s;
    s.hero->inventory = {{Vox::COBBLE, 75}, {Items::STICK, 3}};
    s.hero->order = {Items::STICK, Vox::COBBLE};
    open_at(s, "table");
    EXPECT_TRUE(s.hud->crafting().panel()->visible);
    // The hero's order puts the sticks first. The 75 cobble follow as two stacks, 60 and 15, and
    // the cell after them stays empty.
    EXPECT_EQ(count_of(s.hud->crafting().inv_cells()[0]), "3");
    EXPECT_EQ(count_of(s.hud->crafting().inv_cells()[1]), "60");
    EXPECT_EQ(count_of(s.hud->crafting().inv_cells()[2]), "15");
    EXPECT_FALSE(has_icon(s.hud->crafting().inv_cells()[3]));
    s.hud->toggle_crafting(false, {}, {}, "table");
    EXPECT_FALSE(s.hud->crafting().panel()->visible);
}

TEST(HudCraft, create_without_what_the_recipe_needs_says_what_is_short) {
    HudScene s;
    s.hero->stations.table = true;
    const int planks = recipe_of(Vox::PLANKS, Station::HAND);
    ASSERT_GE(planks, 0);
    const Recipe& r = Items::recipes()[size_t(planks)];
    ASSERT_FALSE(r.inputs().empty());
    const ItemCount need = r.inputs()[0];
    // With nothing in the bag the whole need is short, so the notice must give the recipe's full
    // count for its first input.
    s.hero->inventory.clear();
    open_at(s, "table");
    s.hud->crafting().select_recipe(planks);
    s.hud->crafting().craft_button()->press();
    EXPECT_EQ(s.hero->crafts, std::vector<int>{planks}) << "the hero is still asked";
    EXPECT_EQ(s.hud->notice(), engine::strf("Не хватает: %s x%d", std::string(Items::name_of(need.item)).c_str(),
                                            need.count));
}

TEST(HudCraft, the_wheel_scrolls_the_recipe_list_and_a_tooltip_goes_with_the_panel) {
    HudScene s;
    s.hero->stations.table = true;
    open_at(s, "table");
    // The pointer positions below are read from the buttons' rectangles, so a frame is run before
    // that.
    s.frame();
    auto* list = s.hud->crafting().panel()->get_node_as<engine::ScrollContainer>("Left/Recipes");
    ASSERT_NE(list, nullptr);
    const glm::vec2 over = s.hud->crafting().rows()[0].btn->global_rect().position + glm::vec2(10.0f);
    s.hud->gui_event(engine::InputEvent::button_event(engine::MouseButton::WHEEL_DOWN, true, glm::dvec2(over)));
    EXPECT_GT(list->scroll(), 0.0f) << "a wheel turn over a recipe scrolls the list under it";

    // Resting on a recipe shows its tooltip; closing the panel takes it away.
    const glm::vec2 on = s.hud->crafting().rows()[1].btn->global_rect().position + glm::vec2(10.0f);
    s.hud->gui_event(engine::InputEvent::motion_event({0, 0}, glm::dvec2(on)));
    s.run(1.5);
    auto* tip = dynamic_cast<engine::CanvasItem*>(s.hud->find_child("Tooltip"));
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->visible);
    // The tooltip must be hidden here and not destroyed, as the pointer taken above is read again
    // after the next frame.
    s.hud->toggle_crafting(false, s.hero->stations, s.hero->inventory, "table");
    s.frame();
    EXPECT_FALSE(tip->visible);
}
