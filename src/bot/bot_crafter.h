#pragma once
// BotCrafter: the bot's crafting and tools. It counts the hero's bag as the
// bot counts it (any log, any planks), holds an item or a bare hand, picks
// the best tool for a block, and crafts with the hero's own crafting under
// the item rules: unlocking prerequisites, making planks and sticks on the
// way, walking to a station that is out of reach.
#include <string_view>

#include <glm/vec3.hpp>

#include "world/item_ids.h"

class Bot;
namespace engine {
class Node;
}

class BotCrafter {
public:
    static constexpr int CRAFT_WALKS_MOST = 2;
    // How far from the house (or the bot) a station is taken for its own.
    static constexpr double STATION_RANGE = 18.0;
    // Uses left, over all the bag's stone tools, from which they count as near their end.
    static constexpr int TOOL_NEAR_END = 10;

    explicit BotCrafter(Bot& bot) : _b(bot) {}

    int count(ItemId item) const;
    bool hold(ItemId item, int slot = 7);
    void hold_hand();
    ItemId tool_for(int block) const;
    int recipe(ItemId item, ItemId input = -1) const;
    // 0 made, 1 started (a walk is under way), 2 a material is missing
    // (lack()), 3 cannot be made.
    int craft_item(ItemId item);
    int unlock_for(ItemId item);
    // After a stone brick craft: more with the same recipe while the bag holds
    // fewer than `want` of them, 4 cobble beyond those kept back are left and
    // the craft succeeds.
    void more_stone_bricks(int want);
    // Cobble the stone bricks leave in the bag (a furnace still to set down).
    void keep_cobble(int n) { _cobble_keep = n; }
    // The cobble held back for a sharp stone: its recipe's count while the
    // tools in the bag that break stone are gone or near their end, else 0.
    // Stone is broken with a stone tool only, and a sharp stone is the one
    // that is made by hand: a bot that lays its last cobble once the last
    // tool broke can never break stone again.
    int tool_cobble() const;
    // The placed work table or furnace nearest the house (without a house,
    // nearest the bot) within 18 m, passing over a table the craft walks
    // gave up on while another stands there; null without one.
    engine::Node* station_node(std::string_view st) const;
    // The same, nearest `centre`.
    engine::Node* station_near(std::string_view st, const glm::dvec3& centre) const;
    // The material the last craft lacked; a station job that cannot load sets it too.
    ItemId lack() const { return _lack; }
    void set_lack(ItemId item) { _lack = item; }
    // The item a walk to a station is for, -1 for none.
    ItemId wanted() const { return _craft_want; }
    // The "craft" state: the craft the walk to a station was for.
    void do_craft();

private:
    Bot& _b;
    ItemId _craft_want = -1;
    // Walks to a station in a row that ended out of its reach.
    int _craft_far = 0;
    // Where the table stands that those walks last gave up on; zero for none.
    glm::dvec3 _unreached{0.0};
    ItemId _lack = -1;
    int _cobble_keep = 0;
    int _unlock_depth = 0;
};
