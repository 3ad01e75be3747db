#pragma once
// A bot that drives a hero scene's own player offline, as the sandbox tests
// and the bot benchmarks set it up: the scene's input and settings, a fixed
// wall clock and a user folder of the caller's own; a roster node where the
// test needs one. A fixture that needs more roads (a talk stand-in, a pager
// link, a roster list) takes the links, adds its own and starts the bot.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bot/bot.h"
#include "net/net.h"
#include "player/hero_scene.h"

inline BotOptions offline_options(const std::string& nick, const std::string& role) {
    BotOptions o;
    o.bot_name = nick;
    o.role = role;
    o.offline = true;
    return o;
}

inline BotLinks offline_links(HeroScene& scene, const std::filesystem::path& user_dir) {
    BotLinks links;
    links.input = &scene.input;
    links.settings = &scene.settings;
    links.find_player = [&scene]() -> std::pair<Player*, World*> { return {scene.player, scene.world}; };
    links.unix_clock = [] { return 1.8e9; };
    links.user_dir = user_dir;
    return links;
}

// The bot as a child of the scene's root, so the scene's frames tick it.
inline Bot* add_scene_bot(HeroScene& scene, BotOptions o, BotLinks links, int64_t seed) {
    return static_cast<Bot*>(scene.tree.root()->add_child(std::make_unique<Bot>(std::move(o), std::move(links), seed)));
}

inline Bot* add_offline_bot(HeroScene& scene, const std::string& nick, const std::string& role,
                            const std::filesystem::path& user_dir, int64_t seed, Net* roster = nullptr) {
    BotLinks links = offline_links(scene, user_dir);
    if (roster) links.net = roster;
    return add_scene_bot(scene, offline_options(nick, role), std::move(links), seed);
}

// Scene frames until done answers true, at most max_frames of them.
inline bool run_scene_frames(HeroScene& scene, int max_frames, const std::function<bool()>& done) {
    for (int n = 0; n < max_frames; ++n) {
        scene.frame();
        if (done()) return true;
    }
    return false;
}

// Whether some captured log line holds the text.
inline bool any_line_has(const std::vector<std::string>& lines, std::string_view text) {
    for (const std::string& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}
