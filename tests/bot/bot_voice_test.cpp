// The bot's voice in a headless game scene: a fake speaker in the roster
// talks into the bot's voice node as the network service would relay it,
// a scripted talk service answers, and a fake link to the server takes the
// speech the bot sends. Also the HTTP road itself against local servers.
#include <gtest/gtest.h>

#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <glm/geometric.hpp>

#include "audio/fake_voice_link.h"
#include "bot/bot.h"
#include "bot/bot_requests.h"
#include "bot/bot_voice.h"
#include "engine/core/log.h"
#include "planet/vox.h"
#include "player/hero_scene.h"
#include "offline_bot.h"
#include "scene_sandbox.h"
#include "user_dir.h"

namespace {

// Ports of this test program's own servers.
constexpr int HTTP_PORT = 24061;
constexpr int CLOSED_PORT = 24062;

struct Call {
    std::string path, body;
};

struct Voice : ::testing::Test, SceneSandbox {
    BotVoice* voice = nullptr;
    FakeVoiceLink link;
    std::vector<BotPeer> peers;
    std::vector<Call> calls;
    // The scripted service: status and body by route; a route in `slow`
    // answers only when its promise is kept.
    std::map<std::string, TalkAnswer> answers = {{"/health", {200, R"({"ok": true, "bots": ["Тайга"]})"}},
                                                 {"/hear", {200, R"({"text": ""})"}},
                                                 {"/reply", {200, R"({"say": ""})"}},
                                                 {"/speak", {200, std::string(8000, 'v')}}};
    std::map<std::string, std::promise<TalkAnswer>> slow;

    Voice() : SceneSandbox("bot_voice", Clock::STILL) {}
    void SetUp() override {
        ASSERT_TRUE(land());
        scene.flatten(base, top, 12);
        ASSERT_TRUE(scene.run_until_idle());
        BotLinks links = offline_links(scene, user);
        links.roster = [this] { return peers; };
        links.talk = [this](const std::string&, const std::string& path, const std::string& body, const std::string&) {
            calls.push_back({path, body});
            if (slow.count(path)) return slow[path].get_future();
            std::promise<TalkAnswer> p;
            p.set_value(answers[path]);
            return p.get_future();
        };
        bot = add_scene_bot(scene, offline_options("Песочник", "builder"), std::move(links), 42);
        voice = bot->voice();
        ASSERT_NE(voice, nullptr);
        link.clock = [this] { return voice->clock(); };
        voice->net = &link;
        scene.stand(base, top);
        ASSERT_TRUE(run(120, [&] { return bot->started(); }));
        scene.player->inv.inventory.clear();
        peers = {{5, "Вася", HeroScene::standing_on({base.face, base.i + 5, base.j, 0}, top), glm::dvec3(0, 0, -1)}};
    }
    void TearDown() override {
        for (auto& [path, p] : slow) p.set_value({});
    }
    // `bytes` of voice from `peer` in 480-byte packets, one a frame, then
    // the silence that ends the utterance.
    void say(int peer, size_t bytes) {
        for (size_t sent = 0; sent < bytes; sent += 480) {
            voice->hear(peer, std::vector<uint8_t>(std::min<size_t>(480, bytes - sent), 0x80));
            scene.frame();
        }
        run(60, [] { return false; });
    }
    size_t count(const std::string& path) const {
        size_t n = 0;
        for (const Call& c : calls) n += c.path == path;
        return n;
    }
    const Call* last(const std::string& path) const {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->path == path) return &*it;
        return nullptr;
    }
};

}  // namespace

TEST_F(Voice, a_spoken_follow_request_is_heard_carried_out_and_answered_aloud_at_the_codec_rate) {
    answers["/hear"] = {200, R"({"text": " иди за мной ", "cmd": {"kind": "follow", "to": []}})"};
    answers["/reply"] = {200, R"({"say": "Иду за тобой!"})"};
    say(5, 4800);
    ASSERT_TRUE(run(60 * 5, [&] { return link.total() == 8000 && !voice->is_speaking(); }));
    EXPECT_TRUE(said("слышу Вася: иди за мной"));
    EXPECT_TRUE(said("говорю: Иду за тобой!"));
    ASSERT_NE(last("/reply"), nullptr);
    const auto reply = engine::Json::parse(last("/reply")->body);
    EXPECT_EQ(reply["event"], "cmd");
    EXPECT_EQ(reply["cmd"], "follow");
    EXPECT_EQ(reply["decision"], "yes");
    EXPECT_EQ(reply["bot"], "Песочник");
    EXPECT_NE(reply["context"].get<std::string>().find("ты строитель"), std::string::npos);
    ASSERT_TRUE(bot->requests().current());
    EXPECT_EQ(bot->requests().current()->kind, "follow");
    EXPECT_NEAR(bot->requests().relations().score("Вася"), 0.3, 1e-9);
    EXPECT_EQ(voice->talk_peer, 5);
    // 8000 bytes in 480-byte chunks, 0.06 s apart.
    for (size_t k = 1; k < link.sent.size(); ++k) {
        EXPECT_LE(link.sent[k].size(), 480u);
        EXPECT_NEAR(link.sent_at[k] - link.sent_at[k - 1], 0.06, 1.0 / 60 + 1e-9);
    }
    ASSERT_TRUE(run(60 * 30, [&] { return bot->state == "follow"; }));
    EXPECT_LE(glm::distance(scene.player->position_d(), peers[0].pos), 6.0);
}

TEST_F(Voice, plays_silently_while_the_service_is_down_asks_every_minute_and_recovers) {
    // A bot whose first check fails: the scripted service is down from the start.
    answers["/health"] = {0, ""};
    voice->frame(0.0);
    const size_t checks = count("/health");
    // The check made at creation answered "up" before the script changed;
    // a failed /hear takes the service down as a transport failure would.
    answers["/hear"] = {0, ""};
    say(5, 4800);
    EXPECT_FALSE(voice->service_up());
    EXPECT_TRUE(said("мозг (lumivarden-talk) не отвечает - играю молча"));
    const size_t hears = count("/hear");
    say(5, 4800);
    EXPECT_EQ(count("/hear"), hears) << "voice heard while the service is down";
    run(60 * 50, [] { return false; });
    EXPECT_EQ(count("/health"), checks) << "checked again before 60 s";
    run(60 * 12, [] { return false; });
    EXPECT_EQ(count("/health"), checks + 1);
    answers["/health"] = {200, R"({"ok": true})"};
    run(60 * 61, [] { return false; });
    EXPECT_TRUE(voice->service_up());
    EXPECT_TRUE(said("мозг на связи: слышу и говорю"));
    // A bot named by the service is never listened to.
    EXPECT_TRUE(bot->is_bot_name("Тайга"));
}

// A service that takes the request and never answers (stopped, hung): the
// bot stands for the speaker only until the call's deadline, then plays on
// silently, and says that its brain does not answer once, not at every
// check that hangs as well.
TEST_F(Voice, a_hung_service_lets_the_bot_go_on_and_it_says_so_once) {
    const std::string down = "мозг (lumivarden-talk) не отвечает - играю молча";
    auto said_down = [&] { return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(down) != std::string::npos;
    }); };
    slow["/hear"];
    say(5, 4800);
    ASSERT_TRUE(voice->busy());
    EXPECT_EQ(voice->hold_peer(), 5);
    run(int(60 * (BotVoice::CALL_DEADLINE - 3.0)), [] { return false; });
    EXPECT_TRUE(voice->holding()) << "let go before the deadline";
    run(60 * 4, [] { return false; });
    EXPECT_FALSE(voice->service_up());
    EXPECT_FALSE(voice->busy());
    EXPECT_FALSE(voice->holding());
    EXPECT_EQ(voice->hold_peer(), -1);
    EXPECT_EQ(said_down(), 1);
    // Talk while it is gone holds the bot no more and is not sent.
    const size_t hears = count("/hear");
    say(5, 4800);
    EXPECT_FALSE(voice->holding());
    EXPECT_EQ(count("/hear"), hears);
    // The minute's check hangs as well: still said once.
    const size_t checks = count("/health");
    slow["/health"];
    run(60 * int(BotVoice::HEALTH_EVERY + BotVoice::CALL_DEADLINE + 5.0), [] { return false; });
    EXPECT_EQ(count("/health"), checks + 1);
    EXPECT_FALSE(voice->busy());
    EXPECT_EQ(said_down(), 1);
}

TEST_F(Voice, short_utterances_are_dropped_and_each_speaker_has_one_waiting) {
    say(5, 3999);
    EXPECT_EQ(count("/hear"), 0u);
    say(5, 4000);
    EXPECT_EQ(count("/hear"), 1u);
    // While a request is out, a speaker's newer utterance replaces the
    // waiting one; another speaker's waits beside it.
    slow["/hear"];
    // Зина stands 9 m off: heard, but too far to take the bot's hold.
    peers.push_back({6, "Зина", HeroScene::standing_on({base.face, base.i - 9, base.j, 0}, top), glm::dvec3(0, 0, -1)});
    say(5, 4000);
    ASSERT_TRUE(voice->busy());
    say(5, 4000);
    say(5, 4000);
    say(6, 4000);
    EXPECT_EQ(voice->queued(), 2u);
    // The game goes on while the request waits: the bot turns to face the
    // near speaker it holds.
    run(60 * 5, [] { return false; });
    EXPECT_TRUE(voice->busy());
    EXPECT_EQ(voice->hold_peer(), 5);
    const glm::dvec3 up = bot->body().up();
    glm::dvec3 to = peers[0].pos - scene.player->position_d();
    to = glm::normalize(to - up * glm::dot(to, up));
    EXPECT_GT(glm::dot(to, scene.player->look().forward()), 0.95);
    slow["/hear"].set_value({200, R"({"text": ""})"});
    slow.erase("/hear");
    run(60 * 2, [] { return false; });
    EXPECT_EQ(voice->queued(), 0u);
    EXPECT_FALSE(voice->busy());
}

TEST_F(Voice, bad_answers_from_the_service_leave_the_bot_silent_or_as_plain_talk) {
    struct Row {
        const char* label;
        TalkAnswer hear;
        TalkAnswer reply;
        size_t speak;         // bytes of the /speak answer
        const char* asked;    // what /reply was asked: "" none, "text" or a decision
        size_t spoken;        // bytes the bot queued to say
    };
    const std::string spoken = R"({"say": "ладно"})";
    const Row rows[] = {
        {"a 500 from /hear", {500, R"({"text": "эй"})"}, {200, spoken}, 100, "", 0},
        {"not JSON", {200, "эй, бот"}, {200, spoken}, 100, "", 0},
        {"a JSON array", {200, R"(["эй"])"}, {200, spoken}, 100, "", 0},
        {"text that is a number", {200, R"({"text": 5})"}, {200, spoken}, 100, "", 0},
        {"a cmd that is a list", {200, R"({"text": "дай", "cmd": []})"}, {200, spoken}, 100, "text", 100},
        {"an unknown kind", {200, R"({"text": "пляши", "cmd": {"kind": "dance"}})"}, {200, spoken}, 100, "text", 100},
        {"a count that is text", {200, R"({"text": "дай", "cmd": {"kind": "give", "item": "cobble", "count": "abc"}})"},
         {200, spoken}, 100, "text", 100},
        {"a negative count", {200, R"({"text": "дай", "cmd": {"kind": "give", "item": "cobble", "count": -5}})"},
         {200, spoken}, 100, "yes", 100},
        {"a huge count", {200, R"({"text": "дай", "cmd": {"kind": "give", "item": "cobble", "count": 1e12}})"},
         {200, spoken}, 100, "yes", 100},
        {"say that is not text", {200, R"({"text": "эй"})"}, {200, R"({"say": 5})"}, 100, "text", 0},
        {"a 500 from /reply", {200, R"({"text": "эй"})"}, {500, spoken}, 100, "text", 0},
        {"an empty /speak body", {200, R"({"text": "эй"})"}, {200, spoken}, 0, "text", 0},
        {"a 50 MB /speak body", {200, R"({"text": "эй"})"}, {200, spoken}, 50u << 20, "text", VoicePacer::MAX_SPEECH},
    };
    scene.player->inv.give(Vox::COBBLE, 20);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        calls.clear();
        answers["/hear"] = r.hear;
        answers["/reply"] = r.reply;
        answers["/speak"] = {200, std::string(r.speak, 'v')};
        say(5, 4000);
        run(5, [] { return false; });
        const Call* asked = last("/reply");
        if (std::string(r.asked).empty()) {
            EXPECT_EQ(asked, nullptr);
        } else {
            ASSERT_NE(asked, nullptr);
            const auto j = engine::Json::parse(asked->body);
            if (std::string(r.asked) == "text") EXPECT_TRUE(j.contains("text"));
            else EXPECT_EQ(j["decision"], r.asked);
        }
        // What the bot has to say, or the whole of it when it said it already.
        const size_t before = link.total();
        run(60 * 2, [] { return false; });
        if (r.spoken == VoicePacer::MAX_SPEECH) {
            EXPECT_GT(link.total(), before);
            // Stop the long speech so the next row starts clean.
            while (voice->is_speaking()) voice->frame(1.0);
        } else if (r.spoken > 0) {
            EXPECT_TRUE(said("говорю: ладно"));
        }
        EXPECT_FALSE(voice->is_speaking());
        EXPECT_TRUE(voice->service_up());
    }
    // Only the two gives with a number for a count were decided (-5 as none
    // said, 1e12 as 999 cut to what the bot can spare).
    size_t gives = 0;
    for (const std::string& l : lines) gives += l.find("Вася просит: дать ему") != std::string::npos;
    EXPECT_EQ(gives, 2u);
}

TEST(TalkHttp, caps_a_runaway_body_and_gives_no_answer_for_a_refusal_or_a_slow_service) {
    httplib::Server server;
    server.Post("/speak", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(50u << 20, 'v'), "application/octet-stream");
    });
    server.Post("/reply", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("{}", "application/json");
    });
    server.Get("/health", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        res.set_content("{}", "application/json");
    });
    ASSERT_TRUE(server.bind_to_port(TalkHttp::HOST, HTTP_PORT));
    std::thread serving([&] { server.listen_after_bind(); });
    const auto big = TalkHttp::request(TalkHttp::HOST, HTTP_PORT, 5, "POST", "/speak", "{}", "application/json");
    EXPECT_EQ(big.status, 200);
    EXPECT_EQ(big.body.size(), TalkHttp::MAX_ANSWER);
    const auto err = TalkHttp::request(TalkHttp::HOST, HTTP_PORT, 5, "POST", "/reply", "{}", "application/json");
    EXPECT_EQ(err.status, 500);
    const auto refused = TalkHttp::request(TalkHttp::HOST, CLOSED_PORT, 5, "GET", "/health", "", "");
    EXPECT_EQ(refused.status, 0);
    // A service slower than the time-out is no answer, and the caller's
    // thread is free meanwhile.
    const auto t0 = std::chrono::steady_clock::now();
    auto pending = TalkHttp::make(TalkHttp::HOST, HTTP_PORT, 1)("GET", "/health", "", "");
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(200));
    EXPECT_EQ(pending.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    EXPECT_EQ(pending.get().status, 0);
    server.stop();
    serving.join();
}

TEST_F(Voice, with_the_voice_off_nothing_is_heard_and_nothing_is_asked) {
    std::vector<std::string> asked;
    BotVoice off(*bot, [&asked](const std::string&, const std::string& path, const std::string&, const std::string&) {
        asked.push_back(path);
        std::promise<TalkAnswer> p;
        p.set_value({200, "{}"});
        return p.get_future();
    }, true);
    for (int k = 0; k < 30; ++k) {
        off.hear(5, std::vector<uint8_t>(480, 0x80));
        off.frame(1.0 / 60);
    }
    for (int k = 0; k < 60 * 70; ++k) off.frame(1.0 / 60);
    off.say_cmd(5, "Вася", "come", "пришёл");
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(off.start_talk());
    EXPECT_EQ(off.mic_problem, "бот");
}

// The server's hurt reports get one spoken reaction in 20 s; the relation
// pays for blows in the fight they start (once a fight), not per report.
TEST_F(Voice, two_blows_within_twenty_seconds_get_one_spoken_reaction) {
    answers["/reply"] = {200, R"({"say": "Эй, больно!"})"};
    BotRequests& r = bot->requests();
    r.on_hurt("Вася");
    run(60 * 3, [] { return false; });
    r.on_hurt("Вася");
    run(60 * 3, [] { return false; });
    EXPECT_EQ(r.relations().hits("Вася"), 0);
    // Two fights he started, as the fight code charges them.
    r.rel_add("Вася", -3.0, "hit");
    r.rel_add("Вася", -3.0, "hit");
    size_t hits = 0;
    for (const Call& c : calls)
        if (c.path == "/reply") hits += engine::Json::parse(c.body)["event"] == "hit";
    EXPECT_EQ(hits, 1u);
    // An offender now: a request for help is refused.
    BotCommand follow;
    follow.kind = "follow";
    EXPECT_EQ(r.cmd_decide(5, "Вася", follow).why, "ты меня обижал, не стану тебе помогать");
    run(60 * 20, [] { return false; });
    r.on_hurt("Вася");
    run(60 * 3, [] { return false; });
    hits = 0;
    for (const Call& c : calls)
        if (c.path == "/reply") hits += engine::Json::parse(c.body)["event"] == "hit";
    EXPECT_EQ(hits, 2u);
}
