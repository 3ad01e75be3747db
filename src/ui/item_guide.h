#pragma once
// The item guide: a short Russian text for each item that the item card
// explains, keyed "item_<id>". The same key names the item's voice line.
#include <span>
#include <string>
#include <string_view>

#include "world/item_ids.h"

class ItemGuide {
public:
    static constexpr size_t LINE_COUNT = 92;
    static constexpr int TEXT_MIN = 27, TEXT_MAX = 92;  // code points of one text

    struct Line {
        std::string_view key;
        std::string_view text;
    };
    static std::span<const Line> lines();
    static std::string key_of(ItemId item);
    // "" when the guide has no text for the item.
    static std::string_view text(ItemId item);
};
