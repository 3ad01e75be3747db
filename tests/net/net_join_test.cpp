#include <gtest/gtest.h>

#include "engine/net/net_codec.h"
#include "net/account_keys.h"
#include "net/net_catalog.h"
#include "net_rig.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "sky/sky_clock.h"
#include "ui/hud.h"

#include <algorithm>
#include <fstream>
#include <tuple>

using engine::NetArgs;
using engine::NetValue;

namespace {

// A bare remote-call endpoint speaking the catalogue: a client of an older
// or hostile program that says exactly what a test makes it say.
struct RawClient {
    engine::RemoteCalls rc;
    std::vector<std::string> got;
    NetArgs welcome;  // the arguments of the last welcome
    bool gone = false;
    explicit RawClient(engine::LoopbackHub& hub, const std::string& address = "127.0.0.1") {
        NetCatalog::declare_all(rc);
        for (const char* m : {"welcome", "rejected", "peer_here", "peer_gone"})
            rc.set_handler("Net", m, [this, m](const NetArgs& a) {
                got.push_back(std::string(m) + (a.empty() || !a[0].text() ? "" : ": " + *a[0].text()));
                if (std::string_view(m) == "welcome") welcome = a;
            });
        rc.server_disconnected.connect([this] { gone = true; });
        rc.set_transport(hub.connect(address));
        rc.poll();
    }
    void say(std::string_view name, NetArgs args) {
        rc.call(1, "Net", name, std::move(args));
    }
};

void pump(NetRig& rig, RawClient& raw, double seconds) {
    const int frames = int(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) {
        rig.frame();
        raw.rc.poll();
    }
}

}  // namespace

TEST(NetJoin, players_join_see_each_other_and_leave) {
    NetRig rig;
    LogLines log;
    rig.start_server();
    NetPeer& a = rig.join("a", "Аня");
    NetPeer& b = rig.join("b", "Боря");
    NetPeer& c = rig.join("c", "Вика");
    for (NetPeer* p : {&a, &b, &c}) {
        EXPECT_EQ(p->seen, std::vector<std::string>{"connected"});
        EXPECT_TRUE(p->net->fresh_account);
        EXPECT_EQ(p->net->peers.size(), 2u);
        EXPECT_EQ(p->net->world_seed, Net::DEFAULT_SEED);
    }
    EXPECT_EQ(a.net->account, 1);
    EXPECT_EQ(c.net->account, 3);
    EXPECT_EQ(a.net->peers.at(c.net->rpc().local_id()).nick, "Вика");
    EXPECT_EQ(log.count("[net] новый игрок Аня, постоянный номер 1"), 1);
    EXPECT_EQ(log.count("[net] вошёл Вика (номер 3, id 4), всего 3"), 1);
    EXPECT_EQ(log.count("[server] игроков онлайн: 3"), 1);
    // The welcome wrote number and key to the account file, owner-only.
    struct stat st;
    ASSERT_EQ(stat(a.net->account_file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const engine::Json acc = *engine::read_json_file(a.net->account_file);
    EXPECT_EQ(acc["account"], 1);
    EXPECT_EQ(acc["key"].get<std::string>().size(), 16u);
    EXPECT_EQ(static_cast<OnlineService&>(*a.net).account_code().rfind("1-", 0), 0u);

    const int cid = c.net->rpc().local_id();
    c.net->leave();
    rig.run(0.2);
    EXPECT_EQ(c.net->mode, Net::Mode::OFF);
    EXPECT_TRUE(c.net->peers.empty());
    EXPECT_FALSE(a.net->peers.count(cid));
    EXPECT_FALSE(b.net->peers.count(cid));
    EXPECT_EQ(rig.server->net->peers.size(), 2u);
    EXPECT_EQ(log.count("[net] вышел Вика (номер 3, id 4), осталось 2"), 1);

    // Coming back with the kept key is the same account.
    c.net->join("127.0.0.1", Net::PORT, "вика");
    rig.run(0.3);
    EXPECT_EQ(c.net->account, 3);
    EXPECT_FALSE(c.net->fresh_account);
    EXPECT_EQ(rig.server->net->world.accounts.nick_of(3), "вика");
    // Each connection gets a fresh peer id.
    EXPECT_NE(c.net->rpc().local_id(), cid);
}

TEST(NetJoin, logins_are_refused_with_the_russian_reasons) {
    NetRig rig;
    LogLines log;
    rig.start_server();
    NetPeer& a = rig.join("a", "Аня");
    rig.server->net->world.bans[a.net->account] = "читы";
    a.net->leave();

    // Another device under a variant of the same name.
    NetPeer& other = rig.join("other", " аня ");
    EXPECT_EQ(other.net->mode, Net::Mode::OFF);
    EXPECT_EQ(other.net->last_reject, "Имя «аня» уже занято другим игроком - выберите другое");
    EXPECT_EQ(log.count("отказ во входе аня: имя занято (номер 1)"), 1);
    // The state rows every connection hears may come before the verdict: the
    // refusal is still a refused login, not a game lost while playing.
    NetPeer& late = rig.add_client("late");
    late.net->join("127.0.0.1", Net::PORT, "аня");
    for (int k = 0; k < 18; ++k) {
        rig.server->net->send(0, "sync", {NetValue(engine::NetDict())});
        rig.frame();
    }
    EXPECT_EQ(late.net->last_reject, "Имя «аня» уже занято другим игроком - выберите другое");
    EXPECT_EQ(std::count(late.seen.begin(), late.seen.end(), "disconnected"), 0);
    EXPECT_TRUE(late.net->lost_reason.empty());

    // The banned account, with its key.
    a.net->join("127.0.0.1", Net::PORT, "Аня");
    rig.run(0.3);
    EXPECT_EQ(a.net->mode, Net::Mode::OFF);
    EXPECT_EQ(a.net->last_reject, "Вход закрыт: читы");

    // Protocol numbers: none said (an old program) and a newer one.
    RawClient old_prog(rig.hub);
    old_prog.say("hello", {NetValue("Дед"), NetValue(0), NetValue("")});
    RawClient new_prog(rig.hub);
    new_prog.say("z1_version", {NetValue(4)});
    new_prog.say("hello", {NetValue("Внук"), NetValue(0), NetValue("")});
    pump(rig, old_prog, 0.2);
    new_prog.rc.poll();
    EXPECT_EQ(old_prog.got, std::vector<std::string>{"rejected: Ваша версия игры устарела. Обновите Lumivarden и заходите снова"});
    EXPECT_EQ(new_prog.got, std::vector<std::string>{"rejected: Сервер обновляется. Зайдите через несколько минут"});
    EXPECT_EQ(log.count("отказ во входе Дед: старая версия (протокол 1, нужен 3)"), 1);
    // A refused connection is closed about a second later.
    EXPECT_FALSE(old_prog.gone);
    pump(rig, old_prog, 1.2);
    new_prog.rc.poll();
    EXPECT_TRUE(old_prog.gone);
    EXPECT_TRUE(new_prog.gone);
    EXPECT_EQ(rig.server->net->world.accounts.records.size(), 1u);
}

TEST(NetJoin, a_second_hello_is_ignored_and_silent_connections_are_closed) {
    NetRig rig;
    rig.start_server();
    RawClient raw(rig.hub);
    raw.say("z1_version", {NetValue(3)});
    raw.say("hello", {NetValue("Раз"), NetValue(0), NetValue("")});
    raw.say("hello", {NetValue("Два"), NetValue(0), NetValue("")});
    pump(rig, raw, 0.2);
    EXPECT_EQ(raw.got.size(), 1u);
    EXPECT_EQ(rig.server->net->world.accounts.records.size(), 1u);
    EXPECT_EQ(rig.server->net->peers.begin()->second.nick, "Раз");

    RawClient mute(rig.hub);
    pump(rig, mute, 14.5);
    EXPECT_FALSE(mute.gone);
    pump(rig, mute, 1.0);
    EXPECT_TRUE(mute.gone);
    EXPECT_FALSE(raw.gone);  // a logged-in peer may stay silent
}

TEST(NetJoin, a_connection_not_yet_let_in_hears_no_broadcast) {
    NetRig rig;
    rig.start_server();
    RawClient waiting(rig.hub);
    RawClient in(rig.hub);
    for (RawClient* c : {&waiting, &in})
        c->rc.set_handler("Net", "sync", [c](const NetArgs&) { c->got.push_back("sync"); });
    in.say("z1_version", {NetValue(3)});
    in.say("hello", {NetValue("Вошедший"), NetValue(0), NetValue("")});
    pump(rig, waiting, 0.2);
    pump(rig, in, 0.2);
    // A player walks in and its moves are relayed to everyone let in.
    NetPeer& a = rig.join("a", "Аня");
    for (int k = 0; k < 30; ++k) {
        rig.frame();
        waiting.rc.poll();
        in.rc.poll();
    }
    (void)a;
    auto heard = [](const RawClient& c, const std::string& what) {
        return std::count_if(c.got.begin(), c.got.end(), [&](const std::string& g) { return g.rfind(what, 0) == 0; });
    };
    EXPECT_GT(heard(in, "peer_here"), 0);
    EXPECT_GT(heard(in, "sync"), 0);
    EXPECT_TRUE(waiting.got.empty()) << waiting.got.front();
}

TEST(NetJoin, requests_before_login_and_beyond_the_flood_limit_are_ignored) {
    NetRig rig;
    rig.start_server();
    Net& srv = *rig.server->net;
    int handled = 0;
    // Stand-in for the block handler, behind the same guards.
    srv.rpc().set_handler("Net", "ask_block", [&](const NetArgs&) {
        if (srv.admit_request(true)) ++handled;
    });
    RawClient raw(rig.hub);
    const NetArgs blk = {NetValue(0), NetValue(4), NetValue(1), NetValue(2), NetValue(64), NetValue(0)};
    raw.say("ask_block", blk);
    pump(rig, raw, 0.1);
    EXPECT_EQ(handled, 0);  // connected, but no hello yet

    raw.say("z1_version", {NetValue(3)});
    raw.say("hello", {NetValue("Флудер"), NetValue(0), NetValue("")});
    pump(rig, raw, 0.2);
    for (int i = 0; i < 31; ++i) raw.say("ask_block", blk);
    pump(rig, raw, 1.0 / 60.0);
    EXPECT_EQ(handled, 30);
    for (int i = 0; i < 5; ++i) raw.say("ask_block", blk);
    pump(rig, raw, 1.0 / 60.0);
    EXPECT_EQ(handled, 30);  // same window
    pump(rig, raw, 1.1);
    for (int i = 0; i < 5; ++i) raw.say("ask_block", blk);
    pump(rig, raw, 1.0 / 60.0);
    EXPECT_EQ(handled, 35);  // the next window serves it again
}

TEST(NetJoin, client_failures_and_silence) {
    NetRig rig;
    NetPeer& lonely = rig.add_client("x");
    EXPECT_FALSE(lonely.net->join("bad address"));
    EXPECT_EQ(lonely.net->mode, Net::Mode::OFF);
    EXPECT_TRUE(lonely.net->join("127.0.0.1"));  // nobody listens yet
    rig.run(0.1);
    EXPECT_EQ(lonely.seen, (std::vector<std::string>{"failed: Неверный адрес", "failed: Сервер не отвечает"}));
    EXPECT_EQ(lonely.net->mode, Net::Mode::OFF);

    rig.start_server();
    NetPeer& a = rig.join("a", "Аня");
    EXPECT_LT(a.net->silence(), 0.2);
    EXPECT_EQ(a.net->ping_ms(), 0);
    rig.server->frozen = true;
    rig.run(9.9);
    EXPECT_EQ(a.net->mode, Net::Mode::CLIENT);
    EXPECT_GT(a.net->silence(), Net::SILENCE_WARN);
    rig.run(0.3);
    EXPECT_EQ(a.net->mode, Net::Mode::OFF);
    EXPECT_EQ(a.net->lost_reason, "Сервер не отвечает 10 с");
    EXPECT_EQ(a.seen, (std::vector<std::string>{"connected", "disconnected"}));

    // A server that goes away is a lost connection too.
    rig.server->frozen = false;
    NetPeer& b = rig.join("b", "Боря");
    rig.server->net->rpc().transport()->disconnect_peer(b.net->rpc().local_id());
    rig.run(0.1);
    EXPECT_EQ(b.net->lost_reason, "Соединение с сервером оборвалось");
    EXPECT_EQ(b.seen, (std::vector<std::string>{"connected", "disconnected"}));
}

TEST(NetJoin, state_rows_are_relayed_and_shorten_the_time_out_after_a_minute) {
    NetRig rig;
    rig.start_server();
    NetPeer& a = rig.join("a", "Аня");
    NetPeer& b = rig.join("b", "Боря");
    const int aid = a.net->rpc().local_id();
    auto push = [&](int planet) {
        a.net->send(1, "push", {NetValue(glm::vec3(1, 3002, 3)), NetValue(glm::vec3(0, 0, -1)), NetValue(glm::vec3(0, 1, 0)),
                                NetValue(465), NetValue(101), NetValue(planet)});
    };
    // The planet comes from the planet change, clamped on the server; a row
    // that names another one is not relayed.
    a.net->send(1, "ask_world", {NetValue(9)});
    push(2);
    rig.run(0.2);
    EXPECT_FALSE(b.net->peers.at(aid).act);
    push(5);
    rig.run(0.2);
    const Net::PeerEntry& seen = b.net->peers.at(aid);
    EXPECT_EQ(seen.pos, glm::vec3(1, 3002, 3));
    EXPECT_EQ(seen.act, 465);
    EXPECT_EQ(seen.planet, 5);
    EXPECT_FALSE(a.net->peers.count(aid));  // its own row is ignored
    auto* lt = static_cast<engine::LoopbackTransport*>(rig.server->net->rpc().transport());
    EXPECT_EQ(lt->peer_timeout(aid).first, 0u);
    rig.run(60.0);
    push(5);
    rig.run(0.1);
    EXPECT_EQ(lt->peer_timeout(aid), std::make_pair(Net::PEER_TIMEOUT_MIN, Net::PEER_TIMEOUT_MAX));
}

// One address makes at most 20 new accounts a minute; others, and accounts
// that already exist, are not held up by it.
TEST(NetJoin, new_accounts_are_paced_per_address) {
    NetRig rig;
    rig.start_server();
    LogLines log;
    std::vector<std::unique_ptr<RawClient>> crowd;
    auto hello = [&](const std::string& address, const std::string& who, NetValue acc = NetValue(0),
                     NetValue key = NetValue("")) -> RawClient& {
        crowd.push_back(std::make_unique<RawClient>(rig.hub, address));
        RawClient& c = *crowd.back();
        c.say("z1_version", {NetValue(Net::PROTOCOL)});
        c.say("hello", {NetValue(who), acc, key});
        pump(rig, c, 0.1);
        return c;
    };
    for (int k = 0; k < Net::NEW_ACCOUNTS_PER_MINUTE; ++k)
        ASSERT_EQ(hello("203.0.113.7", "Гость" + std::to_string(k)).got.front(), "welcome") << k;
    const std::string refusal = "rejected: Слишком много новых игроков с вашего адреса. Зайдите через минуту";
    EXPECT_EQ(hello("203.0.113.7", "Лишний").got, std::vector<std::string>{refusal});
    EXPECT_EQ(log.count("отказ во входе Лишний: с адреса 203.0.113.7 за минуту уже 20 новых игроков"), 1);
    EXPECT_EQ(hello("198.51.100.2", "Сосед").got.front(), "welcome");
    // An existing account from the busy address logs in as usual.
    const NetArgs& first = crowd.front()->welcome;
    EXPECT_EQ(hello("203.0.113.7", "Гость0", first[2], first[3]).got.front(), "welcome");
    EXPECT_EQ(rig.server->net->world.accounts.records.size(), 21u);
    // A minute later the address may make new accounts again.
    rig.run(60.0);
    EXPECT_EQ(hello("203.0.113.7", "Поздний").got.front(), "welcome");
}

// Minute after minute the pace would still make tens of thousands of
// accounts a day, each in every contact list and save: an address makes at
// most 60 a day, and a day later it may again.
TEST(NetJoin, new_accounts_are_counted_per_address_and_day) {
    NetRig rig;
    rig.start_server();
    auto hello = [&](const std::string& who) {
        RawClient c(rig.hub, "203.0.113.9");
        c.say("z1_version", {NetValue(Net::PROTOCOL)});
        c.say("hello", {NetValue(who), NetValue(0), NetValue("")});
        pump(rig, c, 0.1);
        return c.got.empty() ? std::string() : c.got.front();
    };
    for (int k = 0; k < Net::NEW_ACCOUNTS_PER_DAY; ++k) {
        ASSERT_EQ(hello("Гость" + std::to_string(k)), "welcome") << k;
        if (k % Net::NEW_ACCOUNTS_PER_MINUTE == Net::NEW_ACCOUNTS_PER_MINUTE - 1) rig.run(61.0, 0.5);
    }
    EXPECT_EQ(hello("Лишний"), "rejected: Слишком много новых игроков с вашего адреса за сутки. Зайдите завтра");
    rig.run(86400.0 - 60.0 * 3, 5.0);
    EXPECT_EQ(hello("Завтрашний"), "welcome");
}

// A read-only user folder: the account cannot be kept. The player is told
// once a run, in the log and on the game screen, before and not after every
// write; the session itself goes on with the account in memory.
TEST(NetJoin, an_account_file_that_cannot_be_written_is_said_once) {
    NetRig rig;
    rig.start_server();
    LogLines log;
    NetPeer& p = rig.add_client("ro");
    const std::filesystem::path blocker = rig.dir.path / "ro" / "blocker";
    std::ofstream(blocker) << "a file where the folder should be";
    p.net->account_file = blocker / "account.json";
    ASSERT_TRUE(p.net->join("127.0.0.1", Net::PORT, "Аня"));
    EXPECT_FALSE(p.net->account_kept);
    EXPECT_EQ(log.count("не удалось записать"), 1);
    rig.run(0.3);
    EXPECT_TRUE(p.net->is_net());
    EXPECT_GT(p.net->account, 0);
    EXPECT_EQ(log.count("не удалось записать"), 1);  // the welcome's write failed too, said no more
    ASSERT_FALSE(p.net->account_notice.empty());
    const std::string notice = p.net->account_notice;

    // The game scene's HUD shows it once.
    auto scene = std::make_unique<engine::Node>("Game");
    HUD* hud = static_cast<HUD*>(scene->add_child(std::make_unique<HUD>()));
    p.tree.set_current_scene(std::move(scene));
    rig.run(0.2);
    EXPECT_EQ(hud->notice(), notice);
    EXPECT_EQ(hud->notice_count(), 1);
    EXPECT_TRUE(p.net->account_notice.empty());
    p.net->leave();
    p.net->join("127.0.0.1", Net::PORT, "Аня");
    rig.run(0.3);
    EXPECT_EQ(hud->notice_count(), 1);
    EXPECT_EQ(log.count("не удалось записать"), 1);

    // Once the file can be written again, the account is kept.
    p.net->account_file = rig.dir.path / "ro" / "account.json";
    EXPECT_TRUE(p.net->save_account());
    EXPECT_TRUE(p.net->account_kept);

    // A writable folder keeps the account and says nothing.
    NetPeer& q = rig.join("rw", "Боря");
    EXPECT_TRUE(q.net->account_kept);
    EXPECT_TRUE(q.net->account_notice.empty());
    EXPECT_EQ(log.count("не удалось записать"), 1);
}

TEST(NetJoin, clients_hear_the_server_clock_and_the_bolts_made_for_them) {
    NetRig rig;
    rig.start_server();
    NetPeer& a = rig.join("a", "Аня");
    NetPeer& b = rig.join("b", "Боря");
    std::vector<std::tuple<double, double, int64_t>> clocks;
    a.net->world_clock_received.connect([&](double t, double st, int64_t day) { clocks.emplace_back(t, st, day); });
    rig.server->net->sky_clock()->day = 77;
    rig.run(2.1);
    ASSERT_FALSE(clocks.empty());
    EXPECT_EQ(std::get<2>(clocks.back()), 77);
    EXPECT_NEAR(std::get<0>(clocks.back()), rig.server->net->sky_clock()->time_of_day, 0.01);

    std::vector<std::pair<int64_t, bool>> a_bolts, b_bolts;
    a.net->bolt_received.connect([&](int, int64_t id, glm::dvec3, bool mine) { a_bolts.emplace_back(id, mine); });
    b.net->bolt_received.connect([&](int, int64_t id, glm::dvec3, bool mine) { b_bolts.emplace_back(id, mine); });
    rig.server->net->send(0, "z2_bolt",
                          {engine::NetValue(0), engine::NetValue(int64_t(5)), engine::NetValue(glm::vec3(0, 0, 1)),
                           engine::NetValue(b.net->local_id())});
    rig.run(0.2);
    ASSERT_EQ(a_bolts.size(), 1u);
    ASSERT_EQ(b_bolts.size(), 1u);
    EXPECT_EQ(a_bolts[0], (std::pair<int64_t, bool>(5, false)));
    EXPECT_EQ(b_bolts[0], (std::pair<int64_t, bool>(5, true)));
}

TEST(NetJoin, the_server_strikes_at_night_in_the_rain_and_takes_the_owners_cleared_cells) {
    NetRig rig;
    rig.start_server();
    NetPeer& a = rig.join("a", "Аня");
    SkyClock& clock = *rig.server->net->sky_clock();
    clock.from_server = true;  // hold the weather where the test puts it
    clock.time_of_day = 0.75;
    clock.set_wx(0.9);
    // Some 900 m from the spawn, outside its guard, where it is night.
    const glm::vec3 pos = glm::normalize(glm::vec3(0.3f, 0.0f, 1.0f)) * 3002.0f;
    ASSERT_FALSE(SpawnGuard::contains(glm::dvec3(pos)));
    std::vector<std::pair<int64_t, glm::dvec3>> mine;
    a.net->bolt_received.connect([&](int planet, int64_t id, glm::dvec3 dir, bool m) {
        if (planet == 0 && m) mine.emplace_back(id, dir);
    });
    for (int k = 0; k < 15 * 12 && mine.empty(); ++k) {
        a.net->send(engine::NetTransport::SERVER_ID, "push",
                    {NetValue(pos), NetValue(glm::vec3(0, 1, 0)), NetValue(glm::vec3(0, 0, 1)), NetValue(0), NetValue(0),
                     NetValue(0)});
        clock.time_of_day = 0.75;
        rig.run(1.0 / 15.0);
    }
    ASSERT_FALSE(mine.empty());
    // The cell under the strike is taken; one 30 m away, or one under a
    // forged id, is not.
    const BlockCell hit = Geom::block_at(mine[0].second * (Geom::layer_radius(64) + 0.5));
    const BlockCell far = Geom::block_at(glm::normalize(mine[0].second * 3000.0 + glm::dvec3(30, 0, 0)) *
                                         (Geom::layer_radius(64) + 0.5));
    auto ask = [&](int64_t id, const BlockCell& c) {
        a.net->send(engine::NetTransport::SERVER_ID, "z2_ask_bolt_clear",
                    {NetValue(0), NetValue(id), NetValue(engine::NetInt32s{c.face, c.i, c.j, c.y})});
        rig.run(0.1);
    };
    ask(mine[0].first + 1000, hit);
    EXPECT_EQ(rig.server->net->world.edits[0].count(hit), 0u);
    ask(mine[0].first, far);
    EXPECT_EQ(rig.server->net->world.edits[0].count(far), 0u);
    ask(mine[0].first, hit);
    ASSERT_EQ(rig.server->net->world.edits[0].count(hit), 1u);
    EXPECT_EQ(rig.server->net->world.edits[0][hit], Vox::AIR);
}
