// The station output box on the headless widget tree: what a furnace, stove
// or cutter has finished, taken one at a time or all at once, offline and
// online, and shown only at those stations.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "items/items.h"
#include "planet/vox.h"
#include "ui/hud_fixture.h"
#include "ui/test_containers.h"

namespace {

// A scene with the crafting panel already open at a station. The box is registered under the same
// station name before the panel opens and starts empty. A test that fills it later must refresh
// the output or let time pass before reading the widgets.
struct OutScene {
    HudScene s;
    TestBox* furnace = nullptr;
    explicit OutScene(std::string_view station = "furnace") {
        furnace = s.game->make_child<TestBox>(Vox::FURNACE);
        s.hero->stations_by_kind[std::string(station)] = furnace;
        s.hero->stations = {};
        s.hud->toggle_crafting(true, s.hero->stations, s.hero->inventory, station);
    }
    std::string line() const { return s.hud->crafting().out_label()->text(); }
    // Reads the numbers as drawn, not the contents. A blank label becomes 0, and a single item
    // also has a blank label, so 0 may mean an empty cell or a count of one. Each cell needs a
    // Label child named Count.
    std::vector<ItemId> cells() const {
        std::vector<ItemId> out;
        for (engine::Panel* c : s.hud->crafting().out_cells()) {
            const std::string n = dynamic_cast<engine::Label*>(c->find_child("Count"))->text();
            out.push_back(n.empty() ? 0 : std::stoi(n));
        }
        return out;
    }
};

}  // namespace

TEST(HudStationOut, three_glass_and_two_bricks_fill_two_cells_in_id_order_with_five_of_ten) {
    OutScene o;
    o.furnace->contents = {{Vox::BRICK, 2}, {Vox::GLASS, 3}};
    o.s.hud->crafting().refresh_station_out();
    EXPECT_TRUE(o.s.hud->crafting().out_box()->visible);
    EXPECT_EQ(o.line(), "Готово 5/10");
    // The expected cells below put glass first although the contents list brick first. That holds
    // only while glass has the smaller id.
    ASSERT_LT(Vox::GLASS, Vox::BRICK);
    EXPECT_EQ(o.cells(), (std::vector<ItemId>{3, 2, 0}));
    EXPECT_FALSE(o.s.hud->crafting().out_button()->disabled);
    // The colour at 5 of 10 is kept to compare with the colour at 10 of 10.
    const glm::vec4 grey = o.s.hud->crafting().out_label()->color;
    o.furnace->contents = {{Vox::GLASS, 10}};
    o.s.hud->crafting().refresh_station_out();
    EXPECT_EQ(o.line(), "Готово 10/10");
    EXPECT_NE(o.s.hud->crafting().out_label()->color, grey) << "a full output turns the line red";
}

TEST(HudStationOut, four_kinds_show_three_and_taking_all_takes_all_four) {
    OutScene o;
    o.furnace->contents = {{Vox::GLASS, 1}, {Vox::BRICK, 1}, {Items::IRON_INGOT, 2}, {Items::CHARCOAL, 3}};
    o.s.hud->crafting().refresh_station_out();
    // Glass and brick with one each draw blank, the ingots draw 2, and the 3 charcoal have no cell
    // at all.
    EXPECT_EQ(o.cells(), (std::vector<ItemId>{0, 0, 2}));  // counts of 1 show no number
    // Taking all works on the contents and not on the three drawn cells, so the charcoal that was
    // not shown arrives too.
    o.s.hud->crafting().out_button()->press();
    EXPECT_TRUE(o.furnace->contents.empty());
    EXPECT_EQ(o.s.hero->inventory[Items::CHARCOAL], 3);
    EXPECT_EQ(o.line(), "Готово 0/10");
    EXPECT_TRUE(o.s.hud->crafting().out_button()->disabled);
}

TEST(HudStationOut, taking_the_last_one_empties_the_cell_and_a_full_bag_keeps_it) {
    OutScene o;
    o.furnace->contents = {{Items::IRON_INGOT, 1}};
    // Stacks of 60 cobble fill every bag cell, so the take must fail and leave the ingot in the
    // furnace.
    o.s.hero->inventory = {{Vox::COBBLE, Items::BAG_CELLS * 60}};
    o.s.hud->crafting().take_station_one(0);
    EXPECT_EQ(o.s.hud->notice(), "Нет места в сумке");
    EXPECT_EQ(o.furnace->contents[Items::IRON_INGOT], 1);
    o.s.hero->inventory.clear();
    o.s.hud->crafting().take_station_one(1);  // beyond the kinds held: nothing
    EXPECT_EQ(o.furnace->contents[Items::IRON_INGOT], 1);
    o.s.hud->crafting().take_station_one(0);
    EXPECT_TRUE(o.furnace->contents.empty());
    EXPECT_EQ(o.s.hero->inventory[Items::IRON_INGOT], 1);
    // No refresh is called after the take: the take itself has to redraw the button and the cells.
    EXPECT_TRUE(o.s.hud->crafting().out_button()->disabled);
    EXPECT_EQ(o.cells(), (std::vector<ItemId>{0, 0, 0}));
}

TEST(HudStationOut, online_a_take_is_a_request_and_the_output_waits_for_the_server) {
    FakeHudNet* net = nullptr;
    HudScene s([&](engine::SceneTree& tree) { net = tree.root()->make_child<FakeHudNet>(); });
    TestBox* stove = s.game->make_child<TestBox>(Items::STOVE);
    // This flag turns the take from a direct move into a request.
    stove->online = true;
    stove->contents = {{Items::COOKED_POTATO, 2}};
    s.hero->stations_by_kind["stove"] = stove;
    s.hud->toggle_crafting(true, {}, s.hero->inventory, "stove");
    s.hud->crafting().take_station_one(0);
    // Exactly one request also shows that opening the panel sent none, and it guards the index
    // below.
    ASSERT_EQ(net->asks.size(), 1u);
    EXPECT_EQ(net->asks[0], (FakeHudNet::Ask{"take", 2, 4000007, Items::COOKED_POTATO, 1}));
    EXPECT_EQ(stove->contents[Items::COOKED_POTATO], 2);
    // Uses count because operator[] on a map would insert the missing item.
    EXPECT_FALSE(s.hero->inventory.count(Items::COOKED_POTATO));
}

TEST(HudStationOut, the_box_shows_only_at_job_stations_and_without_one_shows_nothing_to_take) {
    {
        // The box is registered under "table", so the output stays hidden because of the kind of
        // station and not for lack of a container. The inner block ends this scene before the next
        // one is built.
        OutScene o("table");
        EXPECT_FALSE(o.s.hud->crafting().out_box()->visible);
    }
    HudScene s;
    // No box is registered for the cutter. The output is still shown, as empty, and both takes
    // below must return without recording anything on the hero.
    s.hud->toggle_crafting(true, {}, s.hero->inventory, "cutter");
    EXPECT_TRUE(s.hud->crafting().out_box()->visible);
    EXPECT_EQ(s.hud->crafting().out_label()->text(), "Готово 0/10");
    EXPECT_TRUE(s.hud->crafting().out_button()->disabled);
    s.hud->crafting().take_station_one(0);
    s.hud->crafting().take_station_out();
    EXPECT_TRUE(s.hero->station_takes.empty());
}

TEST(HudStationOut, the_box_redraws_itself_twice_a_second_while_the_panel_is_open) {
    OutScene o;
    o.s.frame();
    // Filled without a refresh, so only the panel's own timer can bring the new count to the
    // label.
    o.furnace->contents = {{Vox::GLASS, 4}};  // a job finished
    // The two runs add up to 0.6 s, longer than the half second between redraws.
    o.s.run(0.2);
    o.s.run(0.4);
    EXPECT_EQ(o.line(), "Готово 4/10");
}
