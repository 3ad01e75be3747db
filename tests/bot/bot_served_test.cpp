// A bot in the game as players meet it: a dedicated server on the loopback
// transport, the talk service on a port of this test, a player's client
// that talks into the voice channel and writes pager mail, and the bot's own
// client with a real hero. The service hears the one clip the player says
// (this machine has no speech recogniser), everything else is the real code.
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "../net/net_rig.h"
#include "../player/hero_scene.h"
#include "audio/fake_voice_node.h"
#include "bot/bot.h"
#include "bot/bot_pager.h"
#include "bot/bot_requests.h"
#include "bot/bot_voice.h"
#include "items/items.h"
#include "planet/vox.h"
#include "talk/talk_service.h"

namespace {

constexpr int TALK_PORT = 24063;
constexpr int SITE_PORT = 24065;

// The web site's pager interface as far as a bot uses it: sections, new
// topics and replies, kept in memory; every call must carry the account.
struct Site {
    httplib::Server server;
    std::thread serving;
    std::mutex m;
    std::vector<std::string> calls;  // "do" and the form, in order
    std::map<int, std::vector<std::string>> topics;
    explicit Site(const std::string& key) {
        server.Get("/pager_api", [this, key](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(m);
            calls.push_back(req.get_param_value("do"));
            if (req.get_header_value("X-Key") != key) return res.set_content(R"({"ok": false, "msg": "ключ?"})", "application/json");
            res.set_content(R"({"ok": true, "sections": [{"title": "Дневники колонистов", "slug": "diary"}]})",
                            "application/json");
        });
        server.Post("/pager_api", [this, key](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(m);
            const std::string what = req.get_param_value("do");
            calls.push_back(what + " " + req.get_param_value("title") + "|" + req.get_param_value("t"));
            if (req.get_header_value("X-Key") != key) return res.set_content(R"({"ok": false})", "application/json");
            if (what == "new") {
                const int id = int(topics.size()) + 1;
                topics[id].push_back(req.get_param_value("body"));
                return res.set_content(R"({"ok": true, "t": )" + std::to_string(id) + "}", "application/json");
            }
            const int id = std::atoi(req.get_param_value("t").c_str());
            if (!topics.count(id)) return res.set_content(R"({"ok": false, "msg": "нет темы"})", "application/json");
            topics[id].push_back(req.get_param_value("body"));
            res.set_content(R"({"ok": true})", "application/json");
        });
        bound = server.bind_to_port("127.0.0.1", SITE_PORT);
        if (bound) serving = std::thread([this] { server.listen_after_bind(); });
    }
    ~Site() {
        server.stop();
        if (serving.joinable()) serving.join();
    }
    bool bound = false;
};

// The player's ears: counts the voice the server relays to it.
}  // namespace

TEST(BotServed, a_player_asks_by_voice_and_by_mail_and_the_bot_answers_aloud_in_the_thread_and_keeps_a_forum_diary) {
    NetRig rig;
    rig.start_server();
    // The talk service, hearing the player's clip as the words it says.
    std::string clip;
    TalkService::Options to;
    to.port = TALK_PORT;
    to.bot_records = rig.dir.path / "bot" / "bots";
    to.recognise = [&clip](std::string_view bytes) {
        return !clip.empty() && bytes == clip ? std::string("иди за мной") : std::string();
    };
    TalkService talk(to);
    ASSERT_TRUE(talk.bind());
    std::thread serving([&] { talk.serve(); });
    struct Stop {
        TalkService& t;
        std::thread& th;
        ~Stop() {
            t.stop();
            th.join();
        }
    } stop{talk, serving};
    httplib::Client cli(TalkService::HOST, TALK_PORT);
    const auto spoken = cli.Post("/speak", R"({"bot": "Вася", "text": "иди за мной"})", "application/json");
    ASSERT_TRUE(spoken);
    if (spoken->status == 503) GTEST_SKIP() << "no speech engine on this machine";
    ASSERT_EQ(spoken->status, 200);
    clip = spoken->body;
    ASSERT_GE(clip.size(), BotVoice::MIN_UTTER);

    // The bot's client: a hero scene with its Net, and the bot playing it.
    Net* bot_net = nullptr;
    HeroScene hs(3, true, [&](HeroScene& s) {
        bot_net = static_cast<Net*>(s.tree.root()->add_child(std::make_unique<Net>(rig.config("bot"))));
        bot_net->avatar_models = false;
    });
    ASSERT_TRUE(hs.run_until_idle());
    BotOptions o;
    o.bot_name = "Песочник";
    o.role = "builder";
    o.host = "127.0.0.1";
    o.port = Net::PORT;
    BotLinks links;
    links.net = bot_net;
    links.input = &hs.input;
    links.settings = &hs.settings;
    links.open_game = [] {};
    links.open_menu = [] {};
    links.find_player = [&hs]() -> std::pair<Player*, World*> { return {hs.player, hs.world}; };
    links.user_dir = rig.dir.path / "bot";
    links.talk = TalkHttp::make(TalkService::HOST, TALK_PORT, 10);
    links.site = "http://127.0.0.1:" + std::to_string(SITE_PORT);
    double unix_ahead = 0.0;
    links.unix_clock = [&unix_ahead] {
        return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count() + unix_ahead;
    };
    links.roster = [bot_net] {
        std::vector<BotPeer> out;
        for (const auto& [id, e] : bot_net->peers)
            if (e.planet) out.push_back({id, e.nick, glm::dvec3(e.pos), glm::dvec3(e.fwd)});
        return out;
    };
    Bot* bot = static_cast<Bot*>(hs.tree.root()->add_child(std::make_unique<Bot>(o, links, 42)));
    LogLines log;
    const auto run = [&](double seconds, const std::function<bool()>& done = {}) {
        for (int k = 0; k < int(seconds * 60); ++k) {
            rig.frame();
            hs.frame();
            if (done && done()) return true;
            // The service answers on its own threads.
            if (bot->voice() && bot->voice()->busy()) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return false;
    };
    ASSERT_TRUE(run(10.0, [&] { return bot->started(); })) << "the bot never stood in the world";
    ASSERT_TRUE(run(3.0, [&] { return bot->voice()->service_up(); }));

    // The player joins and stands 7 m from the bot on the ground there.
    NetPeer& vasya = rig.join("vasya", "Вася");
    FakeVoiceNode ears;
    vasya.net->voice_chat().set_voice(&ears);
    const BlockCell c = Geom::block_at(hs.player->position_d());
    glm::dvec3 spot{0.0};
    for (int y = c.y + 8; y > c.y - 8 && glm::dot(spot, spot) == 0.0; --y)
        if (Vox::is_solid(hs.world->get_block_ijy(c.face, c.i + 7, c.j, y)) &&
            !Vox::is_solid(hs.world->get_block_ijy(c.face, c.i + 7, c.j, y + 1)))
            spot = HeroScene::standing_on({c.face, c.i + 7, c.j, 0}, y);
    ASSERT_GT(glm::dot(spot, spot), 0.0);
    go_to(rig, vasya, spot);
    const int vasya_id = vasya.net->local_id();
    ASSERT_TRUE(run(3.0, [&] { return bot_net->peers.count(vasya_id) && bot_net->peers.at(vasya_id).planet; }));

    // "иди за мной" into the voice channel at the codec's pace.
    for (size_t at = 0; at < clip.size(); at += 480) {
        const std::string part = clip.substr(at, 480);
        vasya.net->send(engine::NetTransport::SERVER_ID, "voice_up",
                        {engine::NetValue(engine::NetBytes(part.begin(), part.end()))});
        run(0.06);
    }
    ASSERT_TRUE(run(20.0, [&] { return log.count("говорю: ") > 0; })) << "the bot never answered";
    EXPECT_EQ(log.count("слышу Вася: иди за мной"), 1);
    EXPECT_EQ(log.count("Вася просит: пойти с ним - делаю"), 1);
    // The answer reaches the player through the server's relay.
    const int bot_id = bot_net->local_id();
    ASSERT_TRUE(run(20.0, [&] { return ears.heard[bot_id] > 0 && !bot->voice()->is_speaking(); }));
    EXPECT_GT(ears.heard[bot_id], 4000u);
    ASSERT_TRUE(run(30.0, [&] { return bot->state == "follow"; })) << "state " << bot->state;
    EXPECT_LE(glm::distance(hs.player->position_d(), spot), 6.0);

    // By pager mail: a request to come, answered in the shared thread.
    hs.player->inv.give(Items::PAGER, 1);
    const int64_t bot_acc = bot_net->account;
    ASSERT_GT(bot_acc, 0);
    run(2.0);
    vasya.net->pager().ask_mail_send(bot_acc, "подойди ко мне");
    ASSERT_TRUE(run(20.0, [&] {
        const auto& thread = vasya.net->pager().thread(bot_acc);
        return !thread.empty() && thread.back().from == bot_acc;
    })) << "no reply in the thread";
    EXPECT_EQ(log.count("пейджер: пишет Вася - подойди ко мне"), 1);
    EXPECT_EQ(log.count("пейджер: просьба Вася - подойти к нему; ответил: "), 1);
    // It stands by the player already: the request is done at once.
    EXPECT_TRUE(run(5.0, [&] { return log.count("пришёл к Вася") == 1; }));
    EXPECT_EQ(log.count("Вася просит: подойти к нему - делаю"), 1);

    // The forum: the diary topic is opened once, and the next visit replies in it.
    Site site(bot_net->account_key);
    ASSERT_TRUE(site.bound);
    ASSERT_FALSE(bot_net->account_key.empty());
    const auto wait_site = [&](const std::function<bool()>& done) {
        return run(20.0, [&] {
            std::lock_guard<std::mutex> lock(site.m);
            return done();
        });
    };
    bot->log("сделал: Пейджер");
    unix_ahead += 1300.0;
    ASSERT_TRUE(wait_site([&] { return site.topics.size() == 1 && bot->pager()->forum_t() > 0.0; }));
    EXPECT_EQ(site.calls.back(), "new Дневник: Песочник|");
    EXPECT_NE(site.topics[1][0].find("пейджер"), std::string::npos) << site.topics[1][0];
    bot->log("посадил картошку");
    unix_ahead += 5000.0;
    // Done once the site took the reply and its answer is back at the bot.
    ASSERT_TRUE(wait_site([&] { return site.topics[1].size() == 2 && log.count("форум: запись в дневнике - ") == 2; }));
    EXPECT_EQ(site.calls.back(), "reply |1");
    EXPECT_EQ(site.topics.size(), 1u);
    for (const std::string& l : log.lines) EXPECT_EQ(l.find(bot_net->account_key), std::string::npos) << l;
}
