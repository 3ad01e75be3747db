#pragma once
// A bot over the real net path: an in-process server, the hero scene joined
// to it as "Кремень", and the bot driven by hand outside the scene's tree
// (the hero is already joined, so its start-up, which joins, is not run).
// Every log line is kept for the test to read, and the bot has a folder of
// its own files.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "../net/net_rig.h"
#include "bot/bot.h"
#include "engine/core/log.h"
#include "net/net.h"
#include "offline_bot.h"
#include "player/hero_scene.h"
#include "user_dir.h"

struct OnlineSandbox {
    NetRig rig;
    Net* net = nullptr;
    bool server_started = (rig.start_server(), true);
    HeroScene hs{2, true, {}, [this](HeroScene& s) {
                     net = static_cast<Net*>(s.tree.root()->add_child(std::make_unique<Net>(rig.config("bot"))));
                     net->avatar_models = false;
                     net->join("127.0.0.1", Net::PORT, "Кремень");
                     for (int k = 0; k < 60 * 8 && net->mode != Net::Mode::CLIENT; ++k) {
                         rig.frame();
                         s.tree.frame(engine::SceneTree::PHYSICS_DT);
                     }
                     return net;
                 }};
    std::unique_ptr<Bot> bot;
    std::filesystem::path dir;
    std::vector<std::string> lines;
    engine::ScopedLogCapture capture{[this](engine::LogLevel, std::string_view t) { lines.emplace_back(t); }};
    // Off: the frames leave the server standing still.
    bool server_on = true;

    explicit OnlineSandbox(const std::string& tag) : dir(fresh_user_dir(tag)) {}
    OnlineSandbox(const OnlineSandbox&) = delete;
    OnlineSandbox& operator=(const OnlineSandbox&) = delete;
    ~OnlineSandbox() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // The bot "Кремень" of `role` on the joined hero.
    void add_bot(const std::string& role) {
        std::filesystem::create_directories(dir);
        BotOptions o;
        o.bot_name = "Кремень";
        o.role = role;
        o.host = "127.0.0.1";
        BotLinks links;
        links.net = net;
        links.input = &hs.input;
        links.settings = &hs.settings;
        links.find_player = [this]() -> std::pair<Player*, World*> { return {hs.player, hs.world}; };
        links.unix_clock = [] { return 1.8e9; };
        links.user_dir = dir;
        bot = std::make_unique<Bot>(o, links, 5);
    }
    Net& srv() { return *rig.server->net; }
    void frame() {
        if (server_on) rig.frame();
        hs.frame();
        bot->tick(engine::SceneTree::PHYSICS_DT);
    }
    // Frames until done answers true, at most max_frames of them.
    bool run(int max_frames, const std::function<bool()>& done) {
        for (int n = 0; n < max_frames; ++n) {
            frame();
            if (done()) return true;
        }
        return false;
    }
    bool said(std::string_view text) const { return any_line_has(lines, text); }
};
