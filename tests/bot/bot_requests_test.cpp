// A bot carries out players' requests in a headless game scene: a fake
// speaker stands in the roster where the server would list a player, and the
// talk service is a stand-in that answers at once and stays silent.
#include <gtest/gtest.h>

#include <unistd.h>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot_builder_test_seam.h"
#include "bot/bot_house.h"
#include "bot/bot_requests.h"
#include "bot/bot_voice.h"
#include "engine/core/log.h"
#include "items/drop_item.h"
#include "items/items.h"
#include "player/hero_scene.h"
#include "props/placed_prop.h"
#include "world/world.h"
#include "offline_bot.h"
#include "scene_sandbox.h"
#include "plan_prop_stand.h"
#include "bot_test_seam.h"
#include "user_dir.h"

namespace {

std::future<TalkAnswer> ready(int status, std::string body) {
    std::promise<TalkAnswer> p;
    p.set_value({status, std::move(body)});
    return p.get_future();
}

struct Requests : ::testing::Test, SceneSandbox {
    std::vector<BotPeer> peers;
    std::vector<std::string> asked;  // bodies sent to the talk service, besides its health check

    Requests() : SceneSandbox("bot_req", Clock::STILL) {}

    void SetUp() override {
        ASSERT_TRUE(land());
        scene.flatten(base, top, 22);
        ASSERT_TRUE(scene.run_until_idle());
        BotLinks links = offline_links(scene, user);
        links.roster = [this] { return peers; };
        links.talk = [this](const std::string&, const std::string& path, const std::string& body, const std::string&) {
            if (path != "/health") asked.push_back(body);
            return path == "/health" ? ready(200, R"({"ok": true, "bots": []})") : ready(200, R"({"say": ""})");
        };
        bot = add_scene_bot(scene, offline_options("Песочник", "builder"), std::move(links), 42);
        scene.stand(base, top);
        ASSERT_TRUE(run(120, [&] { return bot->started(); }));
        scene.player->inv.inventory.clear();
    }
    glm::dvec3 ground(int di, int dj) const { return HeroScene::standing_on({base.face, base.i + di, base.j + dj, 0}, top); }
    // The fake speaker "Вася", peer 5, standing di, dj columns from the base.
    void speaker_at(int di, int dj) { peers = {{5, "Вася", ground(di, dj), glm::dvec3(0, 0, -1)}}; }
    glm::dvec3 me() const { return scene.player->position_d(); }
    double to_speaker() const { return glm::distance(me(), peers.at(0).pos); }
    void ask(const char* kind, const char* item = "", int count = 0) {
        BotCommand c;
        c.kind = kind;
        c.item = item;
        c.count = count;
        BotRequests& r = bot->requests();
        last = r.cmd_decide(5, "Вася", c);
        r.cmd_apply(5, "Вася", c, last);
    }
    bool talked(const std::string& part) const {
        for (const std::string& b : asked)
            if (b.find(part) != std::string::npos) return true;
        return false;
    }
    DropItem* drop_near(const glm::dvec3& at, double r) {
        for (engine::Node* n : w().children())
            if (auto* d = dynamic_cast<DropItem*>(n); d && !d->picked() && glm::distance(d->place, at) < r) return d;
        return nullptr;
    }
    CmdDecision last;
};

}  // namespace

TEST_F(Requests, follows_the_speaker_and_comes_with_a_hold_on_arrival) {
    speaker_at(12, 0);
    ask("follow");
    ASSERT_EQ(last.d, "yes");
    ASSERT_TRUE(run(60 * 30, [&] { return bot->state == "follow"; })) << "stuck in " << bot->state;
    EXPECT_LE(to_speaker(), 6.0);
    // The speaker walks on: the bot comes after.
    speaker_at(-12, 5);
    ASSERT_TRUE(run(60 * 40, [&] { return bot->state == "follow" && to_speaker() <= 6.0; }));

    speaker_at(8, -6);
    ask("come");
    ASSERT_TRUE(run(60 * 40, [&] { return !bot->requests().current(); }));
    EXPECT_LE(to_speaker(), 3.5);
    EXPECT_TRUE(said("пришёл к Вася"));
    BotVoice* v = bot->voice();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->talk_peer, 5);
    EXPECT_NEAR(v->talk_until - v->clock(), BotRequests::COME_HOLD, 1.0);
}

TEST_F(Requests, goes_thirty_metres_away_and_an_asker_who_leaves_ends_a_follow) {
    speaker_at(1, 0);
    ask("go_away");
    ASSERT_TRUE(run(60 * 50, [&] { return !bot->requests().current(); }));
    EXPECT_TRUE(said("отошёл"));
    EXPECT_GE(to_speaker(), 25.0);

    speaker_at(2, 0);
    ask("follow");
    peers.clear();
    // 30 s of waiting, seen when a rest of at most 9 s is over.
    ASSERT_TRUE(run(60 * 45, [&] { return !bot->requests().current(); }));
    EXPECT_TRUE(said("Вася ушёл - бросаю просьбу"));
}

TEST_F(Requests, takes_what_is_dropped_for_forty_seconds_with_the_gift_capped) {
    speaker_at(4, 0);
    ask("take");
    ASSERT_EQ(last.d, "yes");
    w().make_child<DropItem>(Vox::COBBLE, 20, ground(4, 1));
    // The end is seen when the rest after the last pick-up is over (at most 9 s).
    const int frames_50s = 60 * 50;
    ASSERT_TRUE(run(frames_50s, [&] { return !bot->requests().current(); }));
    EXPECT_EQ(bot->crafter().count(Vox::COBBLE), 20);
    EXPECT_TRUE(said("взял у Вася: 20 шт."));
    EXPECT_DOUBLE_EQ(bot->requests().relations().score("Вася"), 3.0);
}

TEST_F(Requests, gives_by_dropping_and_leaves_its_own_drop_alone) {
    scene.player->inv.give(Vox::COBBLE, 10);
    speaker_at(6, 3);
    ask("give", "cobble", 3);
    ASSERT_EQ(last.d, "yes");
    ASSERT_EQ(last.n, 3);
    ASSERT_TRUE(run(60 * 30, [&] { return !bot->requests().current(); }));
    EXPECT_TRUE(said("отдал Вася"));
    EXPECT_EQ(bot->crafter().count(Vox::COBBLE), 7);
    DropItem* d = drop_near(me(), 4.0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->item, Vox::COBBLE);
    EXPECT_EQ(d->count, 3);
    EXPECT_TRUE(bot->requests().own_drop(d));
    // A take request right after: the bot walks among drops but never
    // picks up what it gave.
    ask("take");
    run(60 * 50, [&] { return !bot->requests().current(); });
    EXPECT_EQ(bot->crafter().count(Vox::COBBLE), 7);
    EXPECT_TRUE(said("взял у Вася: 0 шт."));
}

TEST_F(Requests, a_paid_deal_then_work_it_cannot_do) {
    speaker_at(3, 0);
    ask("chop");
    ASSERT_EQ(last.d, "pay");
    ASSERT_TRUE(bot->requests().deal());
    EXPECT_TRUE(said("Вася просит: нарубить дерева - прошу плату"));
    // The price lies at the asker's feet: the bot picks it up and takes the job.
    w().make_child<DropItem>(last.price_item, last.price_count, ground(3, 1));
    ASSERT_TRUE(run(60 * 30, [&] { return !bot->requests().deal(); }));
    EXPECT_TRUE(said("Вася заплатил - берусь: нарубить дерева"));
    EXPECT_DOUBLE_EQ(bot->requests().relations().score("Вася"), 1.0);
    // Wood trips are not the bot's yet: the request ends with its reason.
    run(10, [] { return false; });
    EXPECT_FALSE(bot->requests().current());
    EXPECT_TRUE(said("не получается добыть " + std::string(Items::name_of(Vox::LOG))));

    // A friend's mine request for iron the bag cannot cover ends at once.
    bot->requests().rel_add("Вася", 3.0, "gift");
    ask("mine", "iron", 2);
    ASSERT_EQ(last.d, "yes");
    run(3, [] { return false; });
    EXPECT_FALSE(bot->requests().current());
    EXPECT_TRUE(said("не получается добыть " + std::string(Items::name_of(ItemIds::IRON_INGOT))));
}

TEST_F(Requests, shows_its_house_once_it_has_a_site_and_stores_only_with_a_chest) {
    speaker_at(2, 0);
    ask("show_home");
    EXPECT_EQ(last.d, "no");
    EXPECT_EQ(last.why, "у меня ещё нет дома");

    BotBuilder& b = bot->builder();
    BotBuilderTestSeam::set_site(b, {base.face, base.i - 14, base.j + 4, top + 1});
    ASSERT_GT(glm::distance(b.home_center(), me()), 9.0);
    ask("show_home");
    ASSERT_EQ(last.d, "yes");
    ASSERT_TRUE(run(60 * 60, [&] { return !bot->requests().current(); })) << "stuck in " << bot->state;
    EXPECT_LE(glm::distance(b.home_center(), me()), BotRequests::HOME_NEAR);
    EXPECT_TRUE(said("показал Вася свой дом"));
    run(10, [] { return false; });
    EXPECT_TRUE(talked("привёл его к своему дому, вот он"));

    lines.clear();
    ask("home");
    ASSERT_EQ(last.d, "yes");
    ASSERT_TRUE(run(60 * 10, [&] { return !bot->requests().current(); }));
    EXPECT_TRUE(said("дома"));

    // No chest in the house yet: the store request ends without a chest job.
    scene.player->inv.give(Vox::COBBLE, 5);
    ask("store");
    ASSERT_EQ(last.d, "yes");
    run(5, [] { return false; });
    EXPECT_FALSE(bot->requests().current());
    EXPECT_NE(bot->state, "chest");
    // With the house's chest standing, the bot goes to store its things there.
    PlacedProp* chest = stand_plan_prop(w(), b, "chest", Items::CHEST);
    ASSERT_NE(chest, nullptr);
    ask("store");
    ASSERT_EQ(last.d, "yes");
    run(5, [] { return false; });
    EXPECT_FALSE(bot->requests().current());
    EXPECT_EQ(BotTestSeam::chest_job(*bot).mode, "store");
    EXPECT_LT(glm::distance(BotTestSeam::chest_job(*bot).pos, chest->position), 0.01);
}

TEST_F(Requests, an_unaddressed_request_is_taken_by_every_bot_not_half_a_metre_farther_than_another) {
    ASSERT_NE(bot->voice(), nullptr);
    bot->voice()->bot_names.insert("Тайга");
    struct Case {
        double mine, other;  // metres from the speaker to this bot and to the bot Тайга
        bool taken;
    };
    const Case cases[] = {{9.8, 10.0, true}, {10.0, 9.8, true}, {10.0, 9.0, false}, {9.0, 10.0, true},
                          {15.5, 40.0, false}, {14.9, 40.0, true}};
    const glm::dvec3 up = bot->body().up();
    glm::dvec3 east = glm::cross(up, glm::dvec3(0, 0, 1));
    east = glm::normalize(east);
    const glm::dvec3 north = glm::normalize(glm::cross(east, up));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mine << " m and " << c.other << " m");
        const glm::dvec3 speaker = me() + east * c.mine;
        peers = {{5, "Вася", speaker, glm::dvec3(0, 0, -1)}, {6, "Тайга", speaker + north * c.other, glm::dvec3(0, 0, -1)}};
        BotCommand follow;
        follow.kind = "follow";
        EXPECT_EQ(bot->requests().cmd_for_me(5, follow), c.taken);
    }
    // Addressed to another bot, a request is never this bot's, however near.
    peers = {{5, "Вася", me() + east * 1.0, glm::dvec3(0, 0, -1)}};
    BotCommand to_other;
    to_other.kind = "follow";
    to_other.to = {"Тайга"};
    EXPECT_FALSE(bot->requests().cmd_for_me(5, to_other));
    to_other.to = {"Тайга", "Песочник"};
    EXPECT_TRUE(bot->requests().cmd_for_me(5, to_other));
}
