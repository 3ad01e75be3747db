#pragma once
// Contents dictionaries: item id -> count, the shape of the bag, chests,
// safes, station outputs, graves and their server copies. A stored count is
// never 0 or negative: whatever removes items deletes an entry that reaches 0.
#include <map>
#include <vector>

#include "engine/files/json_file.h"
#include "world/item_ids.h"

// Ordered by id, so every walk over a contents dictionary is the same on every peer.
using Inventory = std::map<ItemId, int>;

// One cell of an item grid.
struct ItemStack {
    ItemId item = 0;
    int count = 0;
    bool operator==(const ItemStack&) const = default;
};

class Contents {
public:
    // Reads a dictionary as it arrives from JSON: keys are decimal texts
    // ("101"), values numbers. Keys that are not whole decimal numbers, and
    // counts that are not positive whole numbers, are skipped; counts above the
    // int range are capped. Anything that is not an object gives an empty one.
    static Inventory from_json(const engine::Json& doc);
    // Keys written as decimal texts, as every JSON file of the game expects.
    static engine::Json to_json(const Inventory& contents);

    // Adds n (ignored when n <= 0); the count saturates at the int range.
    static void add(Inventory& contents, ItemId item, int n);
    // Takes up to n and deletes the entry at 0; returns how many were taken.
    static int take(Inventory& contents, ItemId item, int n);
    // The stored count, 0 when absent (or, against a broken record, not positive).
    static int count(const Inventory& contents, ItemId item);
};
