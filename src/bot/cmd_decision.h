#pragma once
// CmdDecision: a bot's answer to a player's request, and CmdRules, the pure
// rules that make it from a snapshot of the bot (CmdFacts). The bot fills
// the snapshot from its own state; the rules read nothing else, so the whole
// table of answers can be checked without a world.
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "bot/bot_command.h"
#include "world/item_ids.h"

namespace engine {
class Node;
}

// Whom an "attack" request is aimed at.
struct CmdTarget {
    engine::Node* node = nullptr;  // the figure or creature; may be null in pure tests
    int peer = -1;                 // -1 for a creature
    std::string nick;              // "" for a creature
    bool is_bot = false;
    int hits = 0;         // how often this player hit the bot
    double score = 0.0;   // the bot's relation to this player
};

struct CmdDecision {
    std::string d;  // "yes", "no", "later", "pay" ("done" only in spoken reports)
    std::string why;
    std::string what;
    std::string price;
    ItemId price_item = -1;
    int price_count = 0;
    int n = 0;  // "give", "bring": pieces the bot will hand over
    std::optional<CmdTarget> target;
};

// What the rules need to know about the bot at the moment of asking.
struct CmdFacts {
    bool asker_in_game = true;  // a peer id and a known position
    bool dead = false;
    bool in_rocket = false;  // in flight, riding, boarding or a ride planned
    double health = 20.0;
    double hunger = 20.0;
    int food_points = 0;
    bool gunfight = false;
    bool pod_fight = false;
    bool night = false;
    bool defend_only = false;
    bool has_house = false;
    std::string current_asker;  // nickname of the request being carried out, "" for none
    ItemId food_item = -1;      // what the bot would best eat itself
    std::function<int(ItemId)> pieces;  // in the bag
    std::function<int(ItemId)> spare;   // pieces the bot can give away
    std::function<std::string(ItemId)> name;
    // The price of a paid deal (_cmd_price): item and count.
    ItemId price_item = ItemIds::METAL_FRAGMENT;
    int price_count = 2;
    std::optional<CmdTarget> target;  // "attack": found by the bot beforehand
};

class CmdRules {
public:
    // The phrase of each request kind from the bot's side.
    static std::string_view what_of(std::string_view kind);
    // The item a command names: "food" is facts.food_item, an unknown word -1.
    static ItemId item_of(const BotCommand& c, ItemId food_item);
    static ItemId item_of_word(std::string_view word);
    static bool is_work(std::string_view kind);
    static bool is_gather(ItemId item);
    // Kinds that need the asker next to the bot in the game.
    static bool needs_asker(std::string_view kind);

    // First matching rule wins; see the table test for every branch.
    static CmdDecision decide(const CmdFacts& f, const std::string& nick, double score, const BotCommand& c);
};
