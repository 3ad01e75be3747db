#pragma once
// A sandbox bot with nothing about it but what the case gives: it starts on
// the scene's hero, the kit's pickups round it are taken away, its bag holds
// only `bag`, no earthworks are planned and its house site is `site`. The
// caller checks `started()`: a bot that did not start in 120 frames is
// still returned so the case can say so.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot_builder_test_seam.h"
#include "items/pickup.h"
#include "offline_bot.h"
#include "player/hero_scene.h"

inline Bot* start_bare_bot(HeroScene& scene, const std::string& nick, const std::string& role,
                           const std::filesystem::path& dir, const std::vector<std::pair<int, int>>& bag,
                           const GridCell& site) {
    Bot* bot = add_offline_bot(scene, nick, role, dir, 7);
    if (!run_scene_frames(scene, 120, [&] { return bot->started(); })) return bot;
    for (engine::Node* n : scene.world->children())
        if (dynamic_cast<Pickup*>(n)) n->queue_free();
    scene.frames(2);
    scene.player->inv.inventory.clear();
    for (const auto& [item, n] : bag) scene.player->inv.give(item, n);
    BotBuilder& b = bot->builder();
    BotBuilderTestSeam::earth(b) = {};
    BotBuilderTestSeam::set_site(b, site);
    return bot;
}
