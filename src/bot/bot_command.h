#pragma once
// BotCommand: a player's request to a bot as the talk service understood it,
// from speech or from pager mail. The bot decides it itself; this is only
// what was asked.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/json_file.h"

struct BotCommand {
    // Request kinds, in the order a bot lists them.
    static constexpr std::array<std::string_view, 19> KINDS = {
        "free", "peace", "follow",  "inventory", "store", "show_home", "home",  "take",    "give",  "bring",
        "chop", "mine",  "harvest", "flee",      "attack", "protect",  "come",  "stay",    "go_away"};
    // Item words a request may name (besides "food": whatever the bot would eat).
    static constexpr std::array<std::string_view, 20> ITEMS = {
        "log",  "planks", "stick",    "cobble", "dirt",  "sand",    "glass",   "potato", "apple", "iron",
        "copper", "gold", "wire", "fragment", "chip", "cell", "blaster", "sapling", "bed",    "chest"};
    static constexpr std::string_view FOOD = "food";
    // A said count above this is taken as this many; one of 0 or less, or
    // a number that is not whole, as none said.
    static constexpr int MAX_COUNT = 999;

    std::string kind;          // one of KINDS
    std::string item;          // one of ITEMS, FOOD, or "" when none was named
    int count = 0;             // 0 when no number was said
    std::string target;        // "attack": the words naming whom, as said
    std::vector<std::string> to;  // bot nicknames addressed; empty when none

    static bool is_kind(std::string_view kind);
    static bool is_item(std::string_view item);

    engine::Json to_json() const;
    // nullopt (with the reason) unless `j` is an object with a known "kind"
    // and fields of the right types.
    static std::optional<BotCommand> from_json(const engine::Json& j, std::string* error = nullptr);

    bool operator==(const BotCommand&) const = default;
};
