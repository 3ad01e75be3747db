/*
 * Checks how an inventory of counts by item id is read from and written to a JSON object, and how
 * entries are added and taken. Bad entries are dropped one by one, while the good ones beside them
 * survive.
 */
#include "items/contents.h"

#include <climits>

#include <gtest/gtest.h>

namespace {

TEST(Contents, reads_json_keys_as_ids_and_skips_bad_entries) {
    const engine::Json doc = engine::Json::parse(R"({
        "101": 3, "150": 2.0, "7": 1,
        "abc": 5, "12x": 4, "": 2, " 13": 1, "1e2": 1,
        "160": 0, "161": -4, "162": 1.5, "163": "9", "164": null, "165": [1],
        "166": 99999999999, "-3": 2
    })");
    const Inventory inv = Contents::from_json(doc);
    // A key must be a whole decimal integer, and a value a positive whole number: 2.0 passes, 1.5
    // does not. Too large a count is clamped, and -3 is kept because ids are not checked against
    // the item table.
    const Inventory want = {{101, 3}, {150, 2}, {7, 1}, {166, INT_MAX}, {-3, 2}};
    EXPECT_EQ(inv, want);
}

TEST(Contents, non_objects_read_as_empty) {
    for (const char* text : {"[1, 2]", "null", "5", "\"x\""})
        EXPECT_TRUE(Contents::from_json(engine::Json::parse(text)).empty()) << text;
}

TEST(Contents, json_round_trip) {
    const Inventory inv = {{0, 1}, {101, 3}, {275, 60}};
    const engine::Json doc = Contents::to_json(inv);
    EXPECT_EQ(doc.dump(), R"({"0":1,"101":3,"275":60})");
    EXPECT_EQ(Contents::from_json(engine::Json::parse(doc.dump())), inv);
}

TEST(Contents, add_and_take) {
    Inventory inv;
    Contents::add(inv, 101, 5);
    Contents::add(inv, 101, 0);
    Contents::add(inv, 102, -2);
    EXPECT_EQ(inv, (Inventory{{101, 5}}));
    EXPECT_EQ(Contents::take(inv, 101, 3), 3);
    // Take returns what it really removed: 5 - 3 leaves 2, so asking for 9 gives 2.
    EXPECT_EQ(Contents::take(inv, 101, 9), 2);
    EXPECT_TRUE(inv.empty()) << "an entry reaching 0 is deleted";
    EXPECT_EQ(Contents::take(inv, 101, 1), 0);
    EXPECT_EQ(Contents::take(inv, 101, -1), 0);
    Contents::add(inv, 7, INT_MAX - 1);
    Contents::add(inv, 7, 5);
    EXPECT_EQ(Contents::count(inv, 7), INT_MAX) << "counts saturate";
}

}  // namespace
