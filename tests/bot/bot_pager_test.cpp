// The bot's pager in a headless game scene: a fake pager link stands in for
// the server's mail, a scripted talk service writes, and a fake web site
// answers the forum calls and records what it was asked.
#include <gtest/gtest.h>

#include <unistd.h>

#include "bot/bot.h"
#include "bot/bot_pager.h"
#include "bot/bot_requests.h"
#include "engine/core/log.h"
#include "engine/net/http_head.h"
#include "items/items.h"
#include "player/hero_scene.h"
#include "ui/fake_hud_net.h"
#include "offline_bot.h"
#include "scene_sandbox.h"
#include "user_dir.h"

namespace {

// The future is already fulfilled when it is handed over, so the bot can take the answer the first
// time it looks and no thread is needed.
std::future<TalkAnswer> ready(TalkAnswer a) {
    std::promise<TalkAnswer> p;
    p.set_value(std::move(a));
    return p.get_future();
}

struct SiteCall {
    std::string url, form;
    PagerSite::Fields headers;
};

// Everything outside the bot is a field here: tests set the answers in talk and site, put letters
// into mail, move unix_now by hand, and read back mail.sent, writes and site_calls. The links
// capture the fixture itself, so a changed field takes effect at the bot's next call, and the bot
// must not outlive the fixture.
struct Pager : ::testing::Test, SceneSandbox {
    FakeHudNet mail;
    double unix_now = 1.8e9;
    std::map<std::string, TalkAnswer> talk = {{"/parse", {200, R"({"cmd": null})"}}, {"/write", {200, R"({"text": ""})"}}};
    std::map<std::string, TalkAnswer> site;  // by the do= action
    std::vector<SiteCall> site_calls;
    std::vector<std::string> writes;

    Pager() : SceneSandbox("bot_pager", Clock::STILL) {}
    void SetUp() override {
        mail.me = 77;
        mail.key = "sekret-key-123";
        mail.ping_ms = 10;
        ASSERT_TRUE(land());
        scene.flatten(base, top, 6);
        BotLinks links = offline_links(scene, user);
        links.unix_clock = [this] { return unix_now; };
        links.roster = [this] {
            return std::vector<BotPeer>{{5, "Вася", HeroScene::standing_on({base.face, base.i + 3, base.j, 0}, top)}};
        };
        links.talk = [this](const std::string&, const std::string& path, const std::string& body, const std::string&) {
            // Only the bodies sent to /write are kept, so writes.back() is the last request for a
            // text, whatever was parsed in between.
            if (path == "/write") writes.push_back(body);
            return ready(talk[path]);
        };
        links.site = "forum.example";
        links.pager_net = &mail;
        links.site_call = [this](const std::string& url, const PagerSite::Fields& headers, const std::string& form) {
            site_calls.push_back({url, form, headers});
            // Cuts the action out of the address to pick the answer. For ...?do=topics&s=x it
            // stops at the & and gives topics; for ...?do=new there is no &, the length becomes
            // huge and substr stops at the end of the string, giving new.
            const size_t at = url.find("do=") + 3;
            return ready(site[url.substr(at, url.find('&', at) - at)]);
        };
        bot = add_scene_bot(scene, offline_options("Песочник", "builder"), std::move(links), 42);
        scene.stand(base, top);
        ASSERT_TRUE(run(120, [&] { return bot->started(); }));
        // The bag is emptied only after the bot has started, so the pager given next is all it
        // holds when a test begins.
        scene.player->inv.inventory.clear();
        scene.player->inv.give(Items::PAGER, 1);
        mail.contacts = {{11, "Вася", true}, {12, "Тайга", true}};
    }
    void TearDown() override {
        // The bot goes first: its writer's last state file must not land in
        // the folder after it was removed, where the next test would read it.
        if (bot) scene.tree.root()->remove_child(bot).reset();
        bot = nullptr;
    }
    // Runs a fixed number of frames, 60 to the second, since its condition is never met: 3 s is
    // 180 frames. It leaves unix_now alone; gaps measured by that clock pass only when a test
    // moves it.
    void seconds(double s) { run(int(s * 60), [] { return false; }); }
    // The clock steps on by one second first, so each letter is stamped later than the one before.
    // The unread count is set to 1, not added to.
    void mail_from(int64_t acc, const std::string& text) {
        unix_now += 1.0;
        mail.threads[acc].push_back({acc, text, unix_now});
        mail.unread[acc] = 1;
    }
    bool logged(const std::string& part) const {
        for (const std::string& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

}  // namespace

TEST_F(Pager, a_mailed_request_is_decided_and_answered_in_the_thread_and_plain_mail_waits_its_gap) {
    talk["/parse"] = {200, R"({"cmd": {"kind": "follow", "to": []}})"};
    mail_from(11, "иди за мной");
    ASSERT_TRUE(run(60 * 3, [&] { return !mail.sent.empty(); }));
    EXPECT_EQ(mail.sent[0], std::make_pair(int64_t(11), std::string("Хорошо, сделаю!")));
    EXPECT_TRUE(logged("пейджер: пишет Вася - иди за мной"));
    EXPECT_TRUE(logged("пейджер: просьба Вася - пойти с ним; ответил: Хорошо, сделаю!"));
    ASSERT_TRUE(bot->requests().current());
    EXPECT_EQ(bot->requests().current()->kind, "follow");

    // Plain mail is written by the service; a second one within 20 s of that
    // answer is marked seen and left unanswered.
    talk["/parse"] = {200, R"({"cmd": null})"};
    talk["/write"] = {200, R"({"text": "Привет, Вася!"})"};
    // This letter comes one second after the answer to the request and is still answered: that
    // answer does not start the gap for plain mail.
    mail_from(11, "как дела?");
    ASSERT_TRUE(run(60 * 3, [&] { return mail.sent.size() == 2; }));
    EXPECT_EQ(mail.sent[1].second, "Привет, Вася!");
    const auto asked = engine::Json::parse(writes.back());
    EXPECT_EQ(asked["kind"], "mail");
    EXPECT_NE(asked["thread"].get<std::string>().find("Вася: как дела?"), std::string::npos);
    EXPECT_NE(asked["thread"].get<std::string>().find("Песочник: Хорошо, сделаю!"), std::string::npos);
    // One second after the plain answer, so inside the 20 s gap. The next letter comes after 25 s
    // more and its own step of one, 27 s after that answer, and is answered.
    mail_from(11, "ау?");
    seconds(3);
    EXPECT_EQ(mail.sent.size(), 2u);
    EXPECT_EQ(bot->pager()->state()["mail_seen"]["11"], unix_now);
    unix_now += 25.0;
    mail_from(11, "ау!");
    ASSERT_TRUE(run(60 * 3, [&] { return mail.sent.size() == 3; }));
}

TEST_F(Pager, bad_answers_from_the_service_make_a_mail_plain_and_a_long_text_is_cut) {
    // Each entry fails in its own way: no JSON, an array for the object, a sound command under
    // status 500, an array for the command, an unknown kind, a command meant for another bot, and
    // no reply at all.
    const TalkAnswer parses[] = {{200, "not json"},
                                 {200, R"(["follow"])"},
                                 {500, R"({"cmd": {"kind": "follow"}})"},
                                 {200, R"({"cmd": []})"},
                                 {200, R"({"cmd": {"kind": "dance"}})"},
                                 {200, R"({"cmd": {"kind": "follow", "to": ["Тайга"]}})"},
                                 {0, ""}};
    talk["/write"] = {200, engine::Json({{"text", std::string(1000, 'a')}}).dump()};
    for (const TalkAnswer& p : parses) {
        SCOPED_TRACE(p.body);
        talk["/parse"] = p;
        // The sent list grows through the whole loop, so each round counts from where it began.
        // The 30 s added below carry the letter past the gap left by the previous round's answer.
        const size_t before = mail.sent.size();
        unix_now += 30.0;
        mail_from(11, "иди за мной");
        ASSERT_TRUE(run(60 * 3, [&] { return mail.sent.size() == before + 1; }));
        EXPECT_EQ(mail.sent.back().second.size(), BotPager::MAIL_MAX);
        EXPECT_FALSE(bot->requests().current());
    }
}

TEST_F(Pager, posts_its_diary_topic_once_and_replies_in_it_later_with_encoded_queries_and_no_key_in_the_log) {
    EXPECT_EQ(PagerSite::address("forum.example"), "https://forum.example");
    EXPECT_EQ(PagerSite::address("http://127.0.0.1:8080/"), "http://127.0.0.1:8080");
    EXPECT_EQ(PagerSite::query("s", "a&b=c д"), "&s=a%26b%3Dc%20%D0%B4");
    EXPECT_EQ(bot->pager()->site(), "https://forum.example");

    // The diary section stands second, so taking the first one would fail the check for s=diaries
    // below.
    site["sections"] = {200, R"({"ok": true, "sections": [{"title": "Общее", "slug": "talk&x=1"},
                                                          {"title": "Дневники", "slug": "diaries"}]})"};
    site["new"] = {200, R"({"ok": true, "t": 42})"};
    site["reply"] = {200, R"({"ok": true})"};
    // The log line itself is what leaves a note for the diary; nothing else is called to make one.
    bot->log("сделал: Пейджер");
    ASSERT_EQ(bot->pager()->state()["notes"].size(), 1u);
    unix_now += 1300.0;
    ASSERT_TRUE(run(60 * 5, [&] { return bot->pager()->forum_t() > 0.0; }));
    ASSERT_GE(site_calls.size(), 2u);
    // A reference into site_calls: it holds while no frames run and ends with the clear() further
    // down, so use it before that.
    const SiteCall& opened = site_calls.back();
    EXPECT_EQ(opened.url, "https://forum.example/pager_api?do=new");
    EXPECT_NE(opened.form.find("s=diaries"), std::string::npos);
    EXPECT_NE(opened.form.find("title=" + engine::HttpForm::encode("Дневник: Песочник")), std::string::npos);
    EXPECT_NE(opened.form.find(engine::HttpForm::encode("Записываю, что было: сделал себе пейджер.")),
              std::string::npos);
    EXPECT_EQ(opened.headers, (PagerSite::Fields{{"X-Acc", "77"}, {"X-Key", "sekret-key-123"}}));
    EXPECT_TRUE(logged("форум: запись в дневнике - Записываю, что было: сделал себе пейджер."));
    EXPECT_TRUE(bot->pager()->state()["notes"].empty());
    EXPECT_EQ(bot->pager()->state()["diary"]["offline"], 42);

    // The next visit with a new note replies in the diary topic.
    bot->log("посадил росток у дома");
    site_calls.clear();
    // The clock is set just past the time the pager itself chose, so the test does not depend on
    // how long that wait is.
    unix_now = bot->pager()->next_forum() + 1.0;
    ASSERT_TRUE(run(60 * 5, [&] { return !site_calls.empty() && site_calls.back().url.find("do=reply") != std::string::npos; }));
    EXPECT_EQ(site_calls.back().form.substr(0, 5), "t=42&");
    EXPECT_NE(site_calls.back().form.find(engine::HttpForm::encode("посадил дерево")), std::string::npos);

    // A refusing site is logged once, by its reason, without the key it may echo.
    site["sections"] = {403, R"({"ok": false, "msg": "bad key sekret-key-123"})"};
    unix_now = bot->pager()->next_forum() + 1.0;
    ASSERT_TRUE(run(60 * 5, [&] { return logged("форум (sections): сайт ответил - bad key ***"); }));
    for (const std::string& l : lines) EXPECT_EQ(l.find("sekret-key-123"), std::string::npos) << l;
    // A forum topic listing: the slug goes into the query encoded.
    EXPECT_EQ(PagerSite::url("https://forum.example", "topics", PagerSite::query("s", "talk&x=1")),
              "https://forum.example/pager_api?do=topics&s=talk%26x%3D1");
}

// Without a pager the mail is not read, but a player who writes is told why,
// once an hour; the mail waits and is handled once a pager is in the bag.
TEST_F(Pager, without_a_pager_the_writer_is_told_once_an_hour_and_the_mail_waits_for_one) {
    scene.player->inv.inventory.clear();
    mail_from(11, "привет, ты тут?");
    ASSERT_TRUE(run(60 * 3, [&] { return !mail.sent.empty(); }));
    ASSERT_EQ(mail.sent.size(), 1u);
    EXPECT_EQ(mail.sent[0], std::make_pair(int64_t(11), std::string(BotPager::NO_PAGER_TEXT)));
    EXPECT_TRUE(logged("пейджер: пейджера нет, сказал об этом Вася"));
    EXPECT_EQ(mail.unread.count(11), 1u);
    mail_from(11, "эй!");
    seconds(3.0);
    EXPECT_EQ(mail.sent.size(), 1u) << "told again within the hour";
    // No new letter is sent here: the one still unread is enough to bring the second notice once
    // the hour is over.
    unix_now += BotPager::NO_PAGER_GAP;
    ASSERT_TRUE(run(60 * 3, [&] { return mail.sent.size() == 2; }));
    scene.player->inv.give(Items::PAGER, 1);
    ASSERT_TRUE(run(60 * 3, [&] { return logged("пейджер: пишет Вася - эй!"); }));
}

TEST_F(Pager, a_fellow_bot_that_posted_lately_puts_the_visit_off) {
    site["sections"] = {200, R"({"ok": true, "sections": [{"title": "Общее", "slug": "talk"}]})"};
    bot->log("посадил картошку");
    // The fellow's post is stamped 1200 s ahead. After the jump of 1300 s it is 100 s old, recent
    // enough to hold back a visit that would otherwise be due.
    engine::Json fellow = {{"name", "Тайга"}, {"role", "miner"}, {"server", "offline"}, {"planet", 0},
                           {"forum_t", unix_now + 1200.0}};
    bot->board().publish(fellow);
    unix_now += 1300.0;
    seconds(3);
    EXPECT_TRUE(site_calls.empty()) << site_calls.front().url;
    // unix_now stood still while the frames ran, so the difference is the delay left from the
    // moment the visit was put off. The note stays for that later visit.
    EXPECT_GE(bot->pager()->next_forum() - unix_now, 295.0);
    EXPECT_LE(bot->pager()->next_forum() - unix_now, 905.0);
    EXPECT_EQ(bot->pager()->state()["notes"].size(), 1u);
}
