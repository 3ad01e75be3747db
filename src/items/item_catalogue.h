#pragma once
// The item catalogue: names, sprite paths and colours of every item, the item
// groups that recipes may ask for, and the stack and cell arithmetic of the
// bag and of containers.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "items/contents.h"
#include "world/item_ids.h"

class ItemCatalogue {
public:
    static constexpr int BAG_STACK = 60;     // items of one kind in one bag cell
    static constexpr int CHEST_STACK = 100;  // ... in one cell of a chest or safe
    static constexpr int BAG_CELLS = 49;
    static constexpr int CHEST_CELLS = 98;
    static constexpr int SAFE_CELLS = 15;
    static constexpr int ITEM_COUNT = 148;   // ids from 100 on that name an item

    // The text shown for an id that names nothing.
    static constexpr std::string_view UNKNOWN_NAME = "Неизвестно";

    static bool is_block(ItemId item);
    // True for the block ids but air, and the ids of the catalogue: the ids of
    // what a bag, a drop or a container can hold.
    static bool is_known(ItemId item);
    static std::string_view name_of(ItemId item);
    static glm::vec3 color_of(ItemId item);
    // The sprite file relative to the resource folder (UTF-8), "" when the
    // item has none.
    static std::string sprite_path(ItemId item);
    // The ids of the catalogue (not the blocks), ascending.
    static std::span<const ItemId> item_ids();

    // Members of a group id in their listed order; empty for any other id.
    static std::span<const ItemId> group_of(ItemId item);
    static bool is_group(ItemId item) { return !group_of(item).empty(); }
    // For a group id the sum of its members' counts, else the id's own count.
    static int count_in(const Inventory& contents, ItemId item);

    static bool single_slot(ItemId item);
    static int stack_of(ItemId item, bool chest = false);
    static int cells_of(ItemId container);
    static int cells_for(ItemId item, int count, bool chest = false);
    static int cells_used(const Inventory& contents, bool chest = false);
    // How many more of item fit into contents that may use at most `cells` cells.
    static int room_for(const Inventory& contents, ItemId item, int cells, bool chest = false);
    // The contents split into cells, in the order of the id list `order`.
    static std::vector<ItemStack> stacks_of(std::span<const ItemId> order, const Inventory& contents,
                                            bool chest = false);
};
