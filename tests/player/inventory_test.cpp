/*
 * Puts HeroInventory through giving, belt pinning, wearing and crafting, and reads the outcome
 * from the bag map, the belt and the notices, drops and requests kept by the recording host. Items
 * that arrive through give are marked and may take a belt slot; a direct write to the map skips
 * that and needs refresh_hotbar before belt and grid match it. Many numbers rest on a bag of 49
 * cells in which worn items take no room. StationScan is tested apart, with a block reader and a
 * list of props.
 */
#include "player/inventory.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "inventory_fixture.h"
#include "engine/core/utf8.h"
#include "planet/vox.h"
#include "player/station_scan.h"

namespace {

// Makes a std::string, which joining with + in the expected notices needs.
std::string name(ItemId item) { return std::string(Items::name_of(item)); }
// Some notices carry the item name in lower case in mid-sentence. The lowering has to know UTF-8,
// since a byte by byte one would miss letters outside ASCII.
std::string TextCaseLower(ItemId item) { return engine::Utf8::lower(Items::name_of(item)); }

}  // namespace

TEST(InventoryGive, spills_what_does_not_fit_with_the_exact_notice) {
    InventoryFixture f;
    // Two of the 49 cells stay free. Sticks stack to 60, so 120 of the 130 go in and 10 are
    // dropped.
    f.fill_cells(47);
    ASSERT_EQ(Items::cells_used(f.inv.bag_contents()), 47);
    f.inv.give(Items::STICK, 130);
    EXPECT_EQ(Contents::count(f.inv.inventory, Items::STICK), 120);
    ASSERT_EQ(f.host.dropped.size(), 1u);
    EXPECT_EQ(f.host.dropped[0], (ItemStack{Items::STICK, 10}));
    // Searched in the whole list because the same give may add other notices, so this one need not
    // be the last.
    EXPECT_NE(std::find(f.host.notices.begin(), f.host.notices.end(),
                        "Сумка полна: " + name(Items::STICK) + " x10 лежит рядом"),
              f.host.notices.end());
}

TEST(InventoryGive, full_bag_takes_nothing_and_marks_nothing) {
    InventoryFixture f;
    f.fill_cells(49);
    f.inv.give(Items::APPLE, 3);
    EXPECT_EQ(Contents::count(f.inv.inventory, Items::APPLE), 0);
    // An item that never got into the bag must not count as obtained.
    EXPECT_FALSE(f.craft.is_crafted(Items::APPLE));
    ASSERT_EQ(f.host.dropped.size(), 1u);
    EXPECT_EQ(f.host.dropped[0].count, 3);
    // Without a World nothing is dropped and no notice claims it lies nearby.
    f.host.has_world = false;
    // Clears the notice of the first give, so that an empty list below speaks for the second one
    // alone.
    f.host.notices.clear();
    f.inv.give(Items::APPLE, 3);
    EXPECT_TRUE(f.host.notices.empty());
}

TEST(InventoryGive, air_and_non_positive_counts_change_nothing) {
    InventoryFixture f;
    for (int count : {0, -5}) f.inv.give(Items::APPLE, count);
    // Item 0 is air, which is refused even with a positive count.
    f.inv.give(0, 5);
    EXPECT_TRUE(f.inv.inventory.empty());
    EXPECT_TRUE(f.host.notices.empty());
}

TEST(InventoryBelt, new_item_takes_the_first_free_gap_and_a_full_belt_warns_once) {
    InventoryFixture f;
    const ItemId pinned[] = {Items::APPLE, Items::SCANNER, Items::HOE};
    for (ItemId i : pinned) f.inv.give(i, 1);
    EXPECT_EQ(f.inv.hotbar, (std::vector<ItemId>{Items::APPLE, Items::SCANNER, Items::HOE}));
    f.inv.give(Items::PICK_STONE, 1);
    ASSERT_EQ(f.inv.hotbar.size(), 4u);
    EXPECT_EQ(f.inv.hotbar[3], Items::PICK_STONE);
    // The automatic slot is written to the pins too, so the item keeps its place at later
    // rebuilds.
    EXPECT_EQ(f.inv.hotbar_pinned[3], Items::PICK_STONE);

    const ItemId more[] = {Items::AXE_WOOD, Items::SHOVEL_WOOD, Items::LAMP, Items::RATION};
    for (ItemId i : more) f.inv.give(i, 1);
    // Eight items fill the belt. The pin list is nine long, but its last entry gives the potato no
    // slot.
    ASSERT_EQ(f.inv.hotbar.size(), 8u);
    f.host.notices.clear();
    f.inv.give(Items::POTATO, 2);
    EXPECT_EQ(Contents::count(f.inv.inventory, Items::POTATO), 2);
    EXPECT_EQ(std::count(f.inv.hotbar.begin(), f.inv.hotbar.end(), Items::POTATO), 0);
    const std::string warn = "Не хватило места в поясе для: " + name(Items::POTATO) + " — закрепите вручную в инвентаре";
    EXPECT_EQ(std::count(f.host.notices.begin(), f.host.notices.end(), warn), 1);
    // More of it arriving is no new arrival: no second warning, no slot.
    f.inv.give(Items::POTATO, 1);
    // A rebuild on its own must not repeat the warning either.
    f.inv.refresh_hotbar();
    EXPECT_EQ(std::count(f.host.notices.begin(), f.host.notices.end(), warn), 1);
}

TEST(InventoryBelt, a_used_up_item_leaves_a_gap_and_the_selection_follows) {
    InventoryFixture f;
    f.inv.give(Items::APPLE, 1);
    f.inv.give(Items::SCANNER, 1);
    f.inv.give(Items::HOE, 1);
    f.inv.select(1);
    f.inv.consume(Items::APPLE);  // slot 0 becomes a gap, the scanner stays in hand
    // An inner gap stays as -1 instead of closing up, so the scanner keeps index 1 and the
    // selection still points at it.
    EXPECT_EQ(f.inv.hotbar, (std::vector<ItemId>{-1, Items::SCANNER, Items::HOE}));
    EXPECT_EQ(f.inv.hotbar_pinned[0], -1);
    EXPECT_EQ(f.inv.held_item(), Items::SCANNER);
    f.inv.select(2);
    f.inv.consume(Items::HOE);  // a trailing gap is cut off; the hand falls to the last slot
    EXPECT_EQ(f.inv.hotbar, (std::vector<ItemId>{-1, Items::SCANNER}));
    EXPECT_EQ(f.inv.selected, 1);
    // Both remaining slots are now trailing gaps, so the belt shrinks to nothing. The selection
    // goes back to 0, and held_item has to answer -1 instead of indexing an empty list.
    f.inv.consume(Items::SCANNER);
    EXPECT_TRUE(f.inv.hotbar.empty());
    EXPECT_EQ(f.inv.selected, 0);
    EXPECT_EQ(f.inv.held_item(), -1);
}

TEST(InventoryBelt, pinning_moves_an_item_and_sends_the_displaced_one_to_the_bag) {
    InventoryFixture f;
    const ItemId items[] = {Items::APPLE, Items::SCANNER, Items::HOE, Items::LAMP, Items::RATION, Items::PICK_STONE};
    for (ItemId i : items) f.inv.give(i, 1);
    ASSERT_EQ(f.inv.hotbar[5], Items::PICK_STONE);
    // The pickaxe leaves slot 5 for slot 2. The slot it left is a trailing gap and is cut off, and
    // the hoe is pushed out, so six slots become four other items and the pickaxe.
    f.inv.pin_to_slot(2, Items::PICK_STONE);
    EXPECT_EQ(f.inv.hotbar, (std::vector<ItemId>{Items::APPLE, Items::SCANNER, Items::PICK_STONE, Items::LAMP,
                                                 Items::RATION}));
    // Notices count slots from 1, the code from 0: index 2 is shown as 3, and index 6 further down
    // as 7.
    EXPECT_EQ(f.host.last(), name(Items::PICK_STONE) + " — в ячейку 3, " + name(Items::HOE) +
                                 " вернулся в инвентарь");
    // The hoe is still carried; this mark records that it was taken off the belt, so its absence
    // there is no shortage of room.
    EXPECT_TRUE(f.inv.kept_off_belt(Items::HOE));
    f.inv.pin_to_slot(6, Items::HOE);
    EXPECT_EQ(f.host.last(), name(Items::HOE) + " — в ячейку 7");
    // Slot 5 is still empty, but as an inner gap it now counts towards the length.
    EXPECT_EQ(f.inv.hotbar.size(), 7u);
    // Out of range and unknown items do nothing lasting.
    f.inv.pin_to_slot(8, Items::APPLE);
    f.inv.pin_to_slot(-1, Items::APPLE);
    f.inv.pin_to_slot(7, Items::STICK);  // not carried: the pin is dropped at the rebuild
    EXPECT_EQ(f.inv.hotbar_pinned[7], -1);
    EXPECT_EQ(f.inv.hotbar_pinned[8], -1);
}

TEST(InventoryBag, worn_flashlight_is_in_the_order_but_not_in_the_bag_or_grid) {
    InventoryFixture f;
    f.inv.give(Items::FLASHLIGHT, 1);
    // Wearing does not remove the unit from the inventory map. bag_contents leaves it out, which
    // is why the order still lists the flashlight while the bag and the grid do not.
    ASSERT_TRUE(f.inv.equip("light", Items::FLASHLIGHT));
    EXPECT_EQ(f.host.last(), "Надето: " + name(Items::FLASHLIGHT));
    EXPECT_EQ(f.inv.bag_contents().count(Items::FLASHLIGHT), 0u);
    for (const ItemStack& s : f.inv.unpinned_stacks()) EXPECT_NE(s.item, Items::FLASHLIGHT);
    const std::vector<ItemId> order = f.inv.ordered_items();
    EXPECT_NE(std::find(order.begin(), order.end(), Items::FLASHLIGHT), order.end());
    // Every unit worn: a second equip is refused silently.
    f.host.notices.clear();
    EXPECT_FALSE(f.inv.equip("light", Items::FLASHLIGHT));
    EXPECT_TRUE(f.host.notices.empty());
}

TEST(InventoryBag, swap_exchanges_every_stack_of_two_items) {
    InventoryFixture f;
    // Written straight into the map, so nothing gets pinned and all the cells show in the grid:
    // two for 70 dirt, one for the sticks, one for the ingots.
    f.inv.inventory = {{Vox::DIRT, 70}, {Items::STICK, 5}, {Items::IRON_INGOT, 2}};
    f.inv.refresh_hotbar();
    auto items = f.inv.unpinned_items();
    ASSERT_EQ(items, (std::vector<ItemId>{Vox::DIRT, Vox::DIRT, Items::STICK, Items::IRON_INGOT}));
    // The swap trades the places of two items in the order, not two cells. Dirt, stick, ingot
    // becomes ingot, stick, dirt, and both dirt stacks move to the end together.
    f.inv.swap_slots(0, 3);
    EXPECT_EQ(f.inv.unpinned_items(), (std::vector<ItemId>{Items::IRON_INGOT, Items::STICK, Vox::DIRT, Vox::DIRT}));
    f.inv.swap_slots(2, 3);  // same item: nothing
    f.inv.swap_slots(0, 9);  // outside the grid: nothing
    EXPECT_EQ(f.inv.unpinned_items(), (std::vector<ItemId>{Items::IRON_INGOT, Items::STICK, Vox::DIRT, Vox::DIRT}));
}

TEST(InventoryEquipment, unequip_needs_a_free_cell) {
    struct Case {
        int used;
        bool allowed;
    };
    for (const Case c : {Case{49, false}, Case{48, true}}) {
        SCOPED_TRACE(c.used);
        InventoryFixture f;
        // The coat goes on before the bag is filled. Worn, it takes no cell, so the cobble can
        // fill all 49 and leave it nowhere to go, or 48 and leave it one.
        f.inv.give(Items::FUR_COAT, 1);
        ASSERT_TRUE(f.inv.equip("armor", Items::FUR_COAT));
        f.fill_cells(c.used);
        f.inv.unequip("armor");
        EXPECT_EQ(f.inv.equip_armor == -1, c.allowed);
        if (!c.allowed) {
            EXPECT_EQ(f.host.last(), "Нет места в сумке, чтобы снять " + TextCaseLower(Items::FUR_COAT));
        }
    }
}

TEST(InventoryEquipment, wrong_slot_and_suit_time) {
    InventoryFixture f;
    f.inv.give(Items::FLASHLIGHT, 1);
    EXPECT_FALSE(f.inv.equip("armor", Items::FLASHLIGHT));
    EXPECT_EQ(f.host.last(), "Сюда можно надеть только броню");
    f.inv.give(Items::HAZMAT, 1);
    EXPECT_FALSE(f.inv.equip("light", Items::HAZMAT));
    EXPECT_EQ(f.host.last(), "Сюда можно надеть только фонарик");

    struct Case {
        double left_before, left_after;
    };
    // A suit with no time left starts at the full 260 s when put on, while a part-used one keeps
    // its 100, so taking it off and on again is no refill.
    for (const Case c : {Case{0.0, 260.0}, Case{100.0, 100.0}}) {
        // In the second round this takes off the suit worn in the first; otherwise its one unit
        // would already be worn and equip would refuse.
        f.inv.unequip("armor");
        f.inv.hazmat_left = c.left_before;
        ASSERT_TRUE(f.inv.equip("armor", Items::HAZMAT));
        EXPECT_TRUE(f.inv.hazmat_on);
        EXPECT_DOUBLE_EQ(f.inv.hazmat_left, c.left_after);
    }
}

TEST(InventoryEquipment, suit_toggle_replaces_armour_and_reports) {
    InventoryFixture f;
    f.inv.toggle_hazmat();
    EXPECT_EQ(f.host.last(), "Нет защитного костюма");
    f.inv.give(Items::CHITIN_ARMOR, 1);
    f.inv.give(Items::HAZMAT, 1);
    ASSERT_TRUE(f.inv.equip("armor", Items::CHITIN_ARMOR));
    // One call both puts the suit on and sends the chitin armour back to the bag, and one notice
    // reports the two.
    f.inv.toggle_hazmat();
    EXPECT_EQ(f.inv.equip_armor, Items::HAZMAT);
    EXPECT_EQ(f.host.last(), "Костюм надет (260 с защиты) - " + TextCaseLower(Items::CHITIN_ARMOR) + " снята в сумку");
    // Taking the suit off leaves the armour slot empty; the chitin armour does not return by
    // itself. No time has run, so the full 260 s remain.
    f.inv.toggle_hazmat();
    EXPECT_EQ(f.inv.equip_armor, -1);
    EXPECT_FALSE(f.inv.hazmat_on);
    EXPECT_EQ(f.host.last(), "Костюм снят (осталось 260 с)");
}

TEST(InventoryCrafting, station_jobs_refuse_a_full_queue_and_a_full_output) {
    InventoryFixture f;
    f.craft.creative = true;  // inputs are not the point here
    PlacedProp furnace;
    furnace.setup(Vox::FURNACE);
    f.host.prop = &furnace;
    f.host.stations.furnace = true;
    const int ingot_row = 34;
    // The row is a fixed index into the recipe table. If the table shifts, the test stops here
    // instead of failing later with a puzzling notice.
    ASSERT_TRUE(Items::is_smelt(ingot_row));
    for (int k = 0; k < PlacedProp::SMELT_QUEUE_MAX; ++k) ASSERT_TRUE(f.inv.try_craft(ingot_row)) << k;
    // rfind from position 0 tests how the notice begins; the rest holds the item and the time.
    EXPECT_EQ(f.host.last().rfind("В печи: ", 0), 0u);
    EXPECT_FALSE(f.inv.try_craft(ingot_row));
    EXPECT_EQ(f.host.last(), "Печь загружена до отказа - дождитесь, пока освободится");

    // With the queue empty again, the refusal that follows can come only from the full output.
    furnace.smelt_jobs.clear();
    furnace.bio[Items::IRON_INGOT] = Items::STATION_OUT_MAX;
    EXPECT_FALSE(f.inv.try_craft(ingot_row));
    EXPECT_EQ(f.host.last(), "Ячейка «Готово» полна (10/10) - сначала заберите готовое");

    // The host still reports a furnace nearby, but without the prop itself there is no queue to
    // put the job in.
    f.host.prop = nullptr;  // no furnace in range: refused without a notice
    f.host.notices.clear();
    EXPECT_FALSE(f.inv.try_craft(ingot_row));
    EXPECT_TRUE(f.host.notices.empty());
}

TEST(InventoryCrafting, job_notice_gives_the_whole_wait) {
    InventoryFixture f;
    f.craft.creative = true;
    PlacedProp furnace;
    f.host.prop = &furnace;
    f.host.stations.furnace = true;
    const int ingot_row = 34;
    ASSERT_TRUE(f.inv.try_craft(ingot_row));
    ASSERT_TRUE(f.inv.try_craft(ingot_row));
    // The second job waits for the first, so the notice must give two smelting times. Taking off
    // 1e-9 before rounding up keeps a product a hair above a whole number, such as 20.0000000001,
    // from becoming 21.
    const int wait = int(std::ceil(2 * Items::smelt_time(ingot_row) - 1e-9));
    EXPECT_EQ(f.host.last(), engine::strf("В печи: %s - готово через %d:%02d", name(Items::IRON_INGOT).c_str(),
                                          wait / 60, wait % 60));
}

TEST(InventoryCrafting, taking_output_with_partial_room) {
    InventoryFixture f;
    PlacedProp furnace;
    furnace.bio[Items::IRON_INGOT] = 5;
    f.fill_cells(48);
    f.inv.inventory[Items::IRON_INGOT] = Items::stack_of(Items::IRON_INGOT) - 3;  // the 49th cell, room for 3
    f.inv.refresh_hotbar();
    ASSERT_EQ(f.inv.bag_room(Items::IRON_INGOT), 3);
    // Five are ready and three fit, so two stay in the furnace. That fills the last ingot stack,
    // and the next call finds no room at all.
    f.inv.take_station_output(&furnace);
    EXPECT_EQ(Contents::count(furnace.bio, Items::IRON_INGOT), 2);
    EXPECT_EQ(f.host.last(), "Забрано готового: 3 - остальное не влезло в сумку");
    f.inv.take_station_output(&furnace);
    EXPECT_EQ(f.host.last(), "Нет места в сумке");
    // With the bag still full, an empty output must be reported as nothing to take, not as a lack
    // of room.
    furnace.bio.clear();
    f.inv.take_station_output(&furnace);
    EXPECT_EQ(f.host.last(), "Забирать пока нечего");
    // Online, a server-kept output is asked for, not taken here.
    furnace.bio[Items::STICK] = 4;
    furnace.net_id = 7;
    furnace.set_online(true);
    f.host.is_online = true;
    // Makes room, so that a shortage of space cannot be why the sticks stay in the furnace.
    f.inv.inventory.clear();
    f.inv.take_station_output(&furnace);
    ASSERT_EQ(f.host.asked.size(), 1u);
    EXPECT_EQ(f.host.asked[0], (ItemStack{Items::STICK, 4}));
    // The count is unchanged: online the call passes the request to the host and moves nothing
    // itself.
    EXPECT_EQ(Contents::count(furnace.bio, Items::STICK), 4);
}

TEST(InventoryCrafting, creative_consume_never_lowers_a_count) {
    InventoryFixture f;
    f.inv.give(Items::APPLE, 2);
    f.craft.creative = true;
    // Five uses of two apples, so a single lowered count would show.
    for (int k = 0; k < 5; ++k) f.inv.consume(Items::APPLE);
    EXPECT_EQ(Contents::count(f.inv.inventory, Items::APPLE), 2);
}

TEST(StationScan, workbench_block_box_and_prop_range) {
    const BlockCell hero{4, 2000, 2000, 70};
    const glm::dvec3 hero_pos(0, 0, 3006.5);
    struct Case {
        int di, dj, dy;
        bool table;
    };
    // The box reaches 5 cells along i and j and 2 layers up and down, edges included: 6 along i or
    // 3 up is already outside, while a corner at 5 and 5 still counts.
    const Case cases[] = {{5, 5, 0, true}, {-5, 5, 2, true}, {6, 0, 0, false}, {0, 0, 3, false}, {0, -5, -2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.di << "," << c.dj << "," << c.dy);
        // A world with one workbench at the case's offset and air in every other cell.
        auto read = [&](int face, int i, int j, int y) {
            return face == 4 && i == hero.i + c.di && j == hero.j + c.dj && y == hero.y + c.dy ? int(Vox::TABLE) : 0;
        };
        EXPECT_EQ(StationScan::scan(hero, hero_pos, read, {}).table, c.table);
    }
    // Props go by distance, with the limit between 4.4 and 4.6: the workbench is just too far, the
    // furnace just near enough.
    const StationScan::PropSpot props[] = {{Vox::TABLE, hero_pos + glm::dvec3(4.6, 0, 0)},
                                           {Vox::FURNACE, hero_pos + glm::dvec3(0, 4.4, 0)},
                                           {Items::STOVE, hero_pos + glm::dvec3(0, 0, 1)}};
    // No block reader is given, so whatever is found comes from the props.
    const Stations s = StationScan::scan(hero, hero_pos, nullptr, props);
    EXPECT_FALSE(s.table);
    EXPECT_TRUE(s.furnace);
    EXPECT_TRUE(s.stove);
    EXPECT_FALSE(s.cutter);
}

TEST(InventoryKit, kit_rows_are_given_and_pinned_in_order) {
    InventoryFixture f;
    const ItemStack kit[] = {{Vox::TABLE, 1}, {Items::PICK_STONE, 1}, {Items::COPPER_WIRE, 4}, {Items::IRON_INGOT, 2}};
    // The belt takes the rows in the order they are listed, and a kit item counts as obtained,
    // just like one given singly.
    f.inv.give_kit(kit);
    EXPECT_EQ(f.inv.hotbar, (std::vector<ItemId>{Vox::TABLE, Items::PICK_STONE, Items::COPPER_WIRE, Items::IRON_INGOT}));
    EXPECT_TRUE(f.craft.is_crafted(Items::IRON_INGOT));
}

TEST(InventoryCrafting, a_made_item_new_to_the_bag_takes_a_free_belt_slot) {
    const int stone_row = 0;  // a sharp stone from two cobbles, by hand
    // Guards the fixed row number; the cases below rely on this recipe and its two cobbles.
    ASSERT_EQ(Items::recipe(stone_row)->out, Items::SHARP_STONE);
    {
        InventoryFixture f;
        f.inv.give(Vox::TABLE, 1);
        // The cobble for the recipe. Creative mode is off here, so the craft has to find real
        // inputs in the bag.
        f.fill_cells(1);
        ASSERT_TRUE(f.inv.try_craft(stone_row));
        EXPECT_NE(std::find(f.inv.hotbar.begin(), f.inv.hotbar.end(), Items::SHARP_STONE), f.inv.hotbar.end())
            << "on the belt, as the course then says";
    }
    {
        // Every slot taken: the stone waits in the bag, with the overflow notice.
        InventoryFixture f;
        const ItemId eight[] = {Items::APPLE, Items::SCANNER, Items::HOE, Items::PAGER,
                                Items::RATION, Items::STICK, Items::LAMP, Items::AXE_IRON};
        for (ItemId i : eight) f.inv.give(i, 1);
        ASSERT_EQ(f.inv.hotbar.size(), 8u);
        f.fill_cells(1);
        ASSERT_TRUE(f.inv.try_craft(stone_row));
        EXPECT_EQ(std::find(f.inv.hotbar.begin(), f.inv.hotbar.end(), Items::SHARP_STONE), f.inv.hotbar.end());
        EXPECT_EQ(Contents::count(f.inv.inventory, Items::SHARP_STONE), 1);
    }
    {
        // A second one of an item already carried leaves the belt as it is.
        InventoryFixture f;
        // Set directly instead of given, so the stone is carried without a belt slot.
        f.inv.inventory[Items::SHARP_STONE] = 1;
        f.fill_cells(2);
        f.inv.refresh_hotbar();
        // The premise of this case: were the stone already first on the belt, an unchanged belt
        // would not show that crafting another one leaves it off.
        ASSERT_TRUE(f.inv.hotbar.empty() || f.inv.hotbar[0] != Items::SHARP_STONE);
        const std::vector<ItemId> belt = f.inv.hotbar;
        ASSERT_TRUE(f.inv.try_craft(stone_row));
        EXPECT_EQ(f.inv.hotbar, belt);
    }
}
