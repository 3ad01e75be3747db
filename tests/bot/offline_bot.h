#pragma once
// A bot that drives a hero scene's own player offline, as the sandbox tests
// set it up: the scene's input and settings, a fixed wall clock and a user
// folder of the test's own; a roster node where the test needs one.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "bot/bot.h"
#include "net/net.h"
#include "player/hero_scene.h"

inline Bot* add_offline_bot(HeroScene& scene, const std::string& nick, const std::string& role,
                            const std::filesystem::path& user_dir, int64_t seed, Net* roster = nullptr) {
    BotOptions o;
    o.bot_name = nick;
    o.role = role;
    o.offline = true;
    BotLinks links;
    links.input = &scene.input;
    links.settings = &scene.settings;
    links.find_player = [&scene]() -> std::pair<Player*, World*> { return {scene.player, scene.world}; };
    links.unix_clock = [] { return 1.8e9; };
    links.user_dir = user_dir;
    if (roster) links.net = roster;
    return static_cast<Bot*>(scene.tree.root()->add_child(std::make_unique<Bot>(o, links, seed)));
}
