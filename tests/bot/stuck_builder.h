#pragma once
// A builder that has to get itself out: on layer `layer` of the spawn column
// with an iron pick and shovel and nothing else to build a pillar of, its
// house 30 columns along +j, so the house rung walks it there.
#include <string>

#include <gtest/gtest.h>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot_builder_test_seam.h"
#include "scene_sandbox.h"
#include "world/item_ids.h"

inline BotBuilder& stuck_builder(SceneSandbox& s, const std::string& nick, int layer) {
    s.scene.stand(s.base, layer);
    s.bot = add_offline_bot(s.scene, nick, "builder", s.user, 7);
    EXPECT_TRUE(s.run(120, [&] { return s.bot->started(); }));
    s.hero().inv.inventory.clear();
    s.hero().inv.give(ItemIds::PICK_IRON, 1);
    s.hero().inv.give(ItemIds::SHOVEL_IRON, 1);
    BotBuilder& b = s.bot->builder();
    BotBuilderTestSeam::earth(b) = {};
    BotBuilderTestSeam::set_site(b, {s.base.face, s.base.i - 2, s.base.j + 30, s.top + 1});
    return b;
}
