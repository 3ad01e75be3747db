#pragma once
// Item values: one real number per item in a unit shared by all items, so
// sums of items compare. Creature parts, fish, mushrooms and chips have base
// values; everything else is worth its cheapest way to be made.
#include <span>

#include "items/contents.h"

struct BaseValue {
    ItemId item;
    double value;
};

class ItemValues {
public:
    static constexpr int BASE_VALUE_COUNT = 40;

    static std::span<const BaseValue> base_values();
    static double value_of(ItemId item);
    // A kit that arrives as JSON (decimal-text keys) goes through Contents::from_json first.
    static double value_of_inv(const Inventory& contents);
};
