// The situation text the talk service reads: one sentence for the mode, the
// state's phrase (or sleep), the house's progress, the blaster's charge and a
// pod race, for a bot in a headless game scene.
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot_builder_test_seam.h"
#include "engine/core/log.h"
#include "items/items.h"
#include "net/net_avatar.h"
#include "offline_bot.h"
#include "scene_sandbox.h"
#include "player/hero_scene.h"
#include "bot_test_seam.h"
#include "user_dir.h"

namespace {

// Each test gets its own scene with one builder bot playing the scene's player, so the tests write
// the bot's fields directly and read the sentence back through `context_text()`.
struct Context : ::testing::Test, SceneSandbox {
    Context() : SceneSandbox("bot_context", Clock::STILL) {}
    void SetUp() override {
        ASSERT_TRUE(land());
        bot = add_offline_bot(scene, "Болтун", "builder", user, 3);
        // The bot needs some frames before it reports itself started; the loop ends as soon as it
        // does, and the cap of 120 makes a bot that never starts fail the assertion below instead
        // of hanging the test.
        for (int n = 0; n < 120 && !bot->started(); ++n) scene.frame();
        ASSERT_TRUE(bot->started());
        // With nothing carried, what the text says of the blaster depends only on what a test
        // hands out itself.
        scene.player->inv.inventory.clear();
    }
    bool says(const std::string& part) { return bot->context_text().find(part) != std::string::npos; }
};

}  // namespace

// The rows share one bot and run in order without a reset, so each builds on the fields the
// earlier ones left; moving or removing a row can break those after it.
TEST_F(Context, each_mode_and_state_has_its_own_sentence) {
    NetAvatar::Services sv;
    sv.load_models = false;
    // Declared ahead of the table because the lambdas capture it by reference and run later, in
    // the loop.
    auto figure = std::make_unique<NetAvatar>(5, sv);
    struct Case {
        const char* name;
        std::function<void()> set;
        const char* want;
    };
    // The name Вася set by the first row is still the opponent in the next two. The quarry row
    // clears the mode, and from there on the rows set only the state, the waking time, the
    // inventory or the pod flag.
    const Case cases[] = {
        {"gun flight", [&] { BotTestSeam::mode(*bot) = "gun", BotTestSeam::gun_sub(*bot) = "flee", BotTestSeam::gun_nick(*bot) = "Вася"; },
         "убегаешь из перестрелки от Вася"},
        {"pod gunfight", [&] { BotTestSeam::mode(*bot) = "gun", BotTestSeam::gun_sub(*bot) = "fight", BotTestSeam::gun_reason(*bot) = "pod"; },
         "перестреливаешься из бластера с Вася за упавший челнок"},
        {"gunfight", [&] { BotTestSeam::mode(*bot) = "gun", BotTestSeam::gun_sub(*bot) = "fight", BotTestSeam::gun_reason(*bot) = "rev"; },
         "перестреливаешься из бластера с Вася: он напал первым"},
        {"hitting back",
         [&] { BotTestSeam::mode(*bot) = "fight", BotTestSeam::rev_nick(*bot) = "Петя", BotTestSeam::foe(*bot) = BotFoe::of_player(*figure, 5); },
         "дерёшься с игроком Петя: он тебя ударил, ты даёшь сдачи"},
        {"zombie fight", [&] { BotTestSeam::mode(*bot) = "fight", BotTestSeam::foe(*bot) = BotFoe(); }, "дерёшься с зомби"},
        {"radiation", [&] { BotTestSeam::mode(*bot) = "flee_rad"; }, "уходишь из радиации"},
        {"quarry", [&] { BotTestSeam::mode(*bot).clear(), bot->state = "quarry"; }, "копаешь карьер"},
        {"sand", [&] { bot->state = "sand"; }, "ищешь песок для стекла"},
        {"wreck", [&] { bot->state = "wreck"; }, "разбираешь обломки упавшего челнока"},
        {"station", [&] { bot->state = "stjob"; }, "у печи или станка"},
        {"unknown state", [&] { bot->state = "no_such_state"; }, "занят своим делом"},
        {"just woke", [&] { bot->state = "idle", BotTestSeam::woke_t(*bot) = bot->now() - 30.0; },
         "стоишь, осматриваешься; ты только что проснулся в своей кровати"},
        {"blaster without cells", [&] { scene.player->inv.give(ItemIds::BLASTER, 1); },
         "у тебя есть бластер, но нет заряженных ячеек"},
        {"pod race", [&] { BotTestSeam::pod_target(*bot) = true; }, "рядом упал челнок, ты за него бьёшься"},
    };
    // A failed row doesn't stop the rest, and the trace names the one that failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        EXPECT_TRUE(says(c.want)) << bot->context_text();
    }
    // Woken long ago: no word of it.
    BotTestSeam::woke_t(*bot) = bot->now() - 120.0;
    // Waking 30 s ago was mentioned in the table and 120 s ago is not, so the limit lies somewhere
    // between; the test doesn't pin it closer.
    EXPECT_FALSE(says("проснулся")) << bot->context_text();
}

// One house with the same blocks is described in three ways, as only the job and the pending time
// change between the checks.
TEST_F(Context, the_house_is_counted_in_blocks_until_it_stands) {
    EXPECT_FALSE(says("дом"));
    BotBuilder& b = bot->builder();
    const BlockCell base = scene.spawn_cell();
    BotBuilderTestSeam::set_site(b, {base.face, base.i, base.j, base.y - 3});
    // Counted after the site is set, and required to be above zero so that the progress sentence
    // has a real total.
    const int all = int(b.cells().size());
    ASSERT_GT(all, 0);
    bot->job = "home";
    // The expected count comes from the builder itself, so the check holds however many planned
    // cells the terrain already fills.
    EXPECT_TRUE(says(engine::strf("твой дом готов на %d из %d блоков", b.built(), all))) << bot->context_text();
    EXPECT_FALSE(says("у тебя есть свой дом"));
    // Standing, a few cells given up or not: the house is there.
    bot->job = "role";
    EXPECT_TRUE(says("у тебя есть свой дом")) << bot->context_text();
    // Left unfinished for the role, to come back to.
    BotBuilderTestSeam::pending_until(b) = bot->now() + 600.0;
    // The job is still "role" here: a pending time 600 s ahead is enough to bring the block count
    // back.
    EXPECT_TRUE(says("твой дом готов на")) << bot->context_text();
}
