// Saved and server-sent inventories arrive from files and the network: every
// broken part is cleaned or dropped, and nothing crashes.
#include <gtest/gtest.h>

#include "inventory_fixture.h"

using engine::Json;

TEST(InventoryRecord, round_trip_keeps_bag_order_pins_and_equipment) {
    InventoryFixture a;
    a.inv.give(Items::FLASHLIGHT, 1);
    a.inv.give(Items::APPLE, 4);
    a.inv.give(Items::HAZMAT, 1);
    // Equipping comes after giving, because a worn item has to be carried.
    a.inv.equip("light", Items::FLASHLIGHT);
    a.inv.equip("armor", Items::HAZMAT);
    a.inv.torch_on = true;
    a.inv.slot_order = {Items::APPLE, Items::HAZMAT};
    // Goes through text and back, so the second inventory reads what a file would hold, with item
    // ids turned into string keys.
    const Json doc = Json::parse(a.inv.save_record().dump());

    InventoryFixture b;
    b.inv.restore_record(doc);
    EXPECT_EQ(b.inv.inventory, a.inv.inventory);
    EXPECT_EQ(b.inv.hotbar_pinned, a.inv.hotbar_pinned);
    EXPECT_EQ(b.inv.hotbar, a.inv.hotbar);
    EXPECT_EQ(b.inv.equip_light, Items::FLASHLIGHT);
    EXPECT_EQ(b.inv.equip_armor, Items::HAZMAT);
    EXPECT_TRUE(b.inv.torch_on);
    // Not set by hand anywhere in this test: wearing the suit turned it on in the first inventory,
    // and the restore has to bring it back.
    EXPECT_TRUE(b.inv.hazmat_on);
    EXPECT_EQ(b.inv.ordered_items().front(), Items::APPLE);
}

TEST(InventoryRecord, broken_records_are_cleaned_or_dropped) {
    struct Case {
        const char* what;
        const char* json;
        Inventory want_inventory;
        std::vector<ItemId> want_pins;  // empty: the pins set before stay
    };
    // Each case starts with one apple carried and this pin list, so what a record leaves alone can
    // be told from what it replaces.
    const std::vector<ItemId> before = {Items::APPLE, -1, -1, -1, -1, -1, -1, -1, -1};
    // A record that is no object changes nothing and the starting apple stays, while an object
    // whose inventory has the wrong type empties the bag. Counts must be positive whole numbers:
    // "7" and 2.5 are dropped, not converted. In the junk pins 145 appears twice and keeps the
    // first place, 1e300 fits no integer type, and 99 is not carried.
    const Case cases[] = {
        {"text keys, zero and negative ids and counts",
         R"({"inventory": {"145": 3, "apple": 2, "0": 5, "-4": 1, "100": 0, "101": -3, "102": "7", "103": 2.5}})",
         {{Items::APPLE, 3}}, {}},
        {"pins that are not nine", R"({"inventory": {"145": 3, "100": 1}, "hotbar_pinned": [100, 145]})",
         {{Items::STICK, 1}, {Items::APPLE, 3}}, {}},
        {"nine pins with junk entries",
         R"({"inventory": {"145": 3}, "hotbar_pinned": ["x", 145, null, -7, 0, 1e300, 145, {}, 99]})",
         {{Items::APPLE, 3}}, {-1, Items::APPLE, -1, -1, -1, -1, -1, -1, -1}},
        {"duplicate order entries", R"({"inventory": {"145": 3, "100": 1}, "slot_order": [145, 145, "a", 100, 145, -1]})",
         {{Items::STICK, 1}, {Items::APPLE, 3}}, {}},
        {"worn items not carried, wrong slots", R"({"inventory": {"145": 3}, "equip": [220, 156, true]})",
         {{Items::APPLE, 3}}, {}},
        {"not an object at all", R"([1, 2, 3])", {{Items::APPLE, 1}}, {}},
        {"fields of the wrong type", R"({"inventory": [1], "slot_order": 5, "equip": "x", "hazmat_left": "y"})", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InventoryFixture f;
        f.inv.give(Items::APPLE, 1);
        f.inv.hotbar_pinned = before;
        f.inv.restore_record(Json::parse(c.json));
        EXPECT_EQ(f.inv.inventory, c.want_inventory);
        if (!c.want_pins.empty()) {
            EXPECT_EQ(f.inv.hotbar_pinned[1], c.want_pins[1]);
        }
        // The pins are indexed by slot, so the list must keep its nine entries even when the
        // record brings two.
        EXPECT_EQ(f.inv.hotbar_pinned.size(), 9u);
        EXPECT_EQ(f.inv.hotbar_pinned[8], -1);
        EXPECT_EQ(f.inv.equip_armor, -1);
        EXPECT_EQ(f.inv.equip_light, -1);
        EXPECT_FALSE(f.inv.torch_on);
        // An item never shows in two belt slots, and the grid stays consistent.
        std::set<ItemId> seen;
        for (ItemId i : f.inv.hotbar)
            if (i != -1) {
                EXPECT_TRUE(seen.insert(i).second);
            }
        // A set as large as the list means no repeats, which the slot_order naming 145 three times
        // would otherwise cause.
        const std::vector<ItemId> order = f.inv.ordered_items();
        EXPECT_EQ(std::set<ItemId>(order.begin(), order.end()).size(), order.size());
        (void)f.inv.unpinned_stacks();
    }
}

TEST(InventoryRecord, server_kit_uses_its_own_names) {
    InventoryFixture f;
    // A kit says inv and pins where a save says inventory and hotbar_pinned. In equip the armour
    // comes first and the light second, so 220 is worn as the light.
    f.inv.restore_kit(Json::parse(R"({"inv": {"220": 1, "145": 2}, "pins": [145, 220, -1, -1, -1, -1, -1, -1, -1],
                                      "equip": [-1, 220, false]})"));
    EXPECT_EQ(f.inv.equip_light, Items::FLASHLIGHT);
    // The worn flashlight is not in the bag, so its pin goes at the rebuild.
    EXPECT_EQ(f.inv.hotbar, (std::vector<ItemId>{Items::APPLE}));
    // Runs on the inventory filled above: an unreadable inv clears the old bag, and with nothing
    // carried no pin can hold a belt slot.
    f.inv.restore_kit(Json::parse(R"({"inv": "junk", "pins": 3, "equip": [1, 2, 3, 4, 5]})"));
    EXPECT_TRUE(f.inv.inventory.empty());
    EXPECT_TRUE(f.inv.hotbar.empty());
}
