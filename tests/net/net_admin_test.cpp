// The operator's operations and the pager on a real server Net with real
// clients over the loopback transport.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <fstream>

#include "items/item_catalogue.h"
#include "net/utf8_text.h"
#include "planet/geom.h"

#include "net/mail_box.h"
#include "net/kit_ledger.h"
#include "net/world_copy.h"
#include "net/world_file.h"
#include "net_rig.h"
#include "structures/spawn_town.h"

namespace fs = std::filesystem;

namespace {

int64_t held(Net& srv, int64_t acc, int64_t item) { return KitLedger::held(*srv.world.accounts.find(acc), item); }

std::vector<fs::path> files_with(const fs::path& dir, const std::string& part) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".json" &&
            e.path().filename().string().find(part) != std::string::npos)
            out.push_back(e.path());
    return out;
}

}  // namespace

TEST(MailBox, one_key_for_both_directions_and_the_kept_text) {
    EXPECT_EQ(MailBox::thread_key(7, 3), "3:7");
    EXPECT_EQ(MailBox::thread_key(3, 7), "3:7");
    EXPECT_EQ(MailBox::clean("  \t\n "), "");
    EXPECT_EQ(MailBox::clean("  привет \n"), "привет");
    // Characters, not bytes: 500 Cyrillic letters keep 400 whole ones.
    std::string long_text;
    for (int i = 0; i < 500; ++i) long_text += "ж";
    EXPECT_EQ(MailBox::clean(long_text).size(), 400u * 2);
    std::vector<MailRow> thread;
    for (int i = 0; i < 101; ++i) MailBox::append(thread, {1, std::to_string(i), double(i)});
    ASSERT_EQ(thread.size(), MailBox::MAIL_KEEP);
    EXPECT_EQ(thread.front().text, "1");
    EXPECT_EQ(thread.back().text, "100");
}

TEST(WorldCopy, the_wipe_copy_never_lands_on_the_world_file) {
    const std::string st = "2027-01-01T03-04-05";
    struct Case {
        const char* world;
        const char* copy;
    };
    const Case cases[] = {
        {"/srv/w.json", "/srv/w-до-вайпа-2027-01-01T03-04-05.json"},
        {"/srv/a.json.json", "/srv/a-до-вайпа-2027-01-01T03-04-05.json-до-вайпа-2027-01-01T03-04-05.json"},
        {"/srv/world", "/srv/world-до-вайпа-2027-01-01T03-04-05.json"},
        {"/srv.json/w", "/srv.json/w-до-вайпа-2027-01-01T03-04-05.json"},
    };
    for (const Case& c : cases) EXPECT_EQ(WorldCopy::wipe_copy_path(c.world, st), fs::path(c.copy)) << c.world;
    EXPECT_EQ(WorldCopy::stamp(0).size(), st.size());
    EXPECT_EQ(WorldCopy::stamp(0).find(':'), std::string::npos);
}

// Kick and ban take the peer out of the roster on the server at once and
// close its connection whatever its client does with the word.
TEST(NetAdmin, kick_and_ban_drop_the_peer_on_the_server_side) {
    NetRig rig;
    Net& srv = *rig.start_server().net;
    NetPeer& a = rig.join("a", "Аня");
    NetPeer& b = rig.join("b", "Боря");
    const int a_id = a.net->local_id();
    const int64_t b_acc = b.net->account;
    ASSERT_EQ(srv.peers.size(), 2u);

    EXPECT_FALSE(srv.admin().kick(999, "нет такого"));
    EXPECT_TRUE(srv.admin().kick(a_id, "решение администратора"));
    EXPECT_EQ(srv.peers.count(a_id), 0u);  // before any frame: the client is not asked
    EXPECT_FALSE(srv.admin().kick(a_id, "ещё раз"));
    srv.admin().ban(b_acc, "читы");
    EXPECT_TRUE(srv.peers.empty());
    // Clients that ignore the word are closed all the same.
    a.frozen = b.frozen = true;
    rig.run(Net::REJECT_LINGER + 0.5);
    EXPECT_EQ(srv.connected_peers(), 0);
    a.frozen = b.frozen = false;
    rig.run(0.5);
    EXPECT_EQ(a.net->last_reject, "Вас отключил администратор: решение администратора");
    EXPECT_EQ(b.net->last_reject, "Вход закрыт: читы");
    ASSERT_GE(srv.admin().events().size(), 2u);
    EXPECT_EQ(srv.admin().events()[srv.admin().events().size() - 2].second, "выгнан Аня: решение администратора");
    EXPECT_EQ(srv.admin().events().back().second, "забанен Боря (номер " + std::to_string(b_acc) + "): читы");

    // The banned account stays out; unbanned it is let in again.
    b.net->last_reject.clear();
    b.net->join("127.0.0.1", Net::PORT, "Боря");
    rig.run(1.5);
    EXPECT_EQ(b.net->last_reject, "Вход закрыт: читы");
    srv.admin().unban(b_acc);
    b.net->join("127.0.0.1", Net::PORT, "Боря");
    rig.run(0.5);
    EXPECT_EQ(srv.peers.size(), 1u);
    EXPECT_EQ(srv.world.bans.count(b_acc), 0u);
}

// A player sent away in the middle of the game hears it as a lost link with
// the server's word (the game tells the player, a bot ends); a login refused
// at the door stays a refusal.
TEST(NetAdmin, a_kick_or_ban_while_playing_ends_the_link_with_the_word_and_a_refused_login_does_not) {
    NetRig rig;
    Net& srv = *rig.start_server().net;
    NetPeer& a = rig.join("a", "Аня");
    NetPeer& b = rig.join("b", "Боря");
    ASSERT_EQ(a.net->mode, Net::Mode::CLIENT);
    const int64_t b_acc = b.net->account;
    a.seen.clear();
    b.seen.clear();
    ASSERT_TRUE(srv.admin().kick(a.net->local_id(), "проверка"));
    srv.admin().ban(b_acc, "читы");
    rig.run(0.5);
    struct Case {
        NetPeer* peer;
        const char* word;
    };
    for (const Case& c : {Case{&a, "Вас отключил администратор: проверка"}, Case{&b, "Вход закрыт: читы"}}) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(c.peer->net->mode, Net::Mode::OFF);
        EXPECT_EQ(c.peer->net->lost_reason, c.word);
        EXPECT_EQ(std::count(c.peer->seen.begin(), c.peer->seen.end(), "disconnected"), 1);
    }
    b.seen.clear();
    b.net->join("127.0.0.1", Net::PORT, "Боря");
    rig.run(1.5);
    EXPECT_EQ(b.net->last_reject, "Вход закрыт: читы");
    EXPECT_EQ(std::count(b.seen.begin(), b.seen.end(), "disconnected"), 0);
}

TEST(NetAdmin, grants_land_in_the_kit_or_say_why_not) {
    NetRig rig;
    Net& srv = *rig.start_server().net;
    NetPeer& a = rig.join("a", "Аня");
    const int64_t acc = a.net->account;
    // Online, the bag on the server is replaced by the client's next push.
    EXPECT_EQ(srv.admin().grant(acc, 101, 5), ServerAdmin::GRANT_ONLINE);
    a.net->leave();
    rig.run(0.5);
    struct Case {
        int64_t acc, item, n;
        std::string why;
        int64_t held_after;
    };
    const Case cases[] = {
        {999, 101, 1, ServerAdmin::NO_PLAYER, 0},
        {acc, 101, 0, ServerAdmin::BAD_COUNT, 0},
        {acc, 101, 10000, ServerAdmin::BAD_COUNT, 0},
        {acc, 101, 5000, "", 5000},
        {acc, 101, 9000, "", 9999},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(srv.admin().grant(c.acc, c.item, c.n), c.why) << c.n;
        if (c.acc == acc) {
            EXPECT_EQ(held(srv, acc, c.item), c.held_after) << c.n;
        }
    }
    EXPECT_EQ(srv.admin().events().back().second, "выдано Аня: " + std::string(ItemCatalogue::name_of(101)) + " x9000");
    // The next login gets the kit with the grant.
    a.net->join("127.0.0.1", Net::PORT, "Аня");
    rig.run(1.0);
    const engine::NetValue* inv = a.net->server_kit().find(std::string_view("inv"));
    ASSERT_TRUE(inv && inv->dict());
    const engine::NetValue* n = inv->dict()->find(std::string_view("101"));
    ASSERT_TRUE(n);
    EXPECT_EQ(n->as_int(), 9999);
}

// A wipe copies the old world first; without its copy nothing is wiped.
// Afterwards the town is laid out again, and wiping the players too starts
// the account numbers over.
TEST(NetAdmin, the_wipe_keeps_a_copy_or_does_not_wipe) {
    NetRig rig;
    Net& srv = *rig.start_server().net;
    NetPeer& a = rig.join("a", "Аня");
    srv.world.edits[0][GridCell{Geom::FACE_PX, 100, 100, 64}] = 3;
    srv.world.props[1][2000003] = engine::Json::array({115, 0.0, 0.0, 2990.0});
    srv.admin().ban(77, "гриферство");
    MailBox::append(srv.world.mail["1:2"], {1, "привет", 1.0});
    srv.save().mark_dirty();
    ASSERT_TRUE(srv.save().save_world());

    // The folder of the world file is closed for writing: no copy, no wipe.
    const fs::path dir = rig.world_path().parent_path();
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    const bool root = ::geteuid() == 0;
    if (!root) {
        EXPECT_EQ(srv.admin().wipe_world(true), ServerAdmin::WIPE_NO_COPY);
        EXPECT_EQ(srv.world.edit_count(), 1u);
        EXPECT_EQ(srv.peers.size(), 1u);
    }
    fs::permissions(dir, fs::perms::owner_all);
    // Root writes anywhere: a copy's place that is a folder fails the same way.
    std::vector<fs::path> spots;
    for (int ahead = 0; ahead < 3; ++ahead)
        spots.push_back(WorldCopy::wipe_copy_path(rig.world_path(), WorldCopy::stamp(std::time(nullptr) + ahead)));
    for (const fs::path& p : spots) fs::create_directories(p);
    EXPECT_EQ(srv.admin().wipe_world(true), ServerAdmin::WIPE_NO_COPY);
    EXPECT_EQ(srv.world.edit_count(), 1u);
    EXPECT_EQ(srv.peers.size(), 1u);
    for (const fs::path& p : spots) fs::remove(p);

    LogLines log;
    EXPECT_EQ(srv.admin().wipe_world(true), "");
    const auto copies = files_with(dir, "-до-вайпа-");
    ASSERT_EQ(copies.size(), 1u);
    ServerWorld old;
    ASSERT_EQ(WorldFile::read(copies[0], old), WorldFile::Read::Loaded);
    EXPECT_EQ(old.edit_count(), 1u);
    EXPECT_EQ(srv.world.edit_count(), 0u);
    EXPECT_EQ(srv.world.props[1].size(), 0u);
    EXPECT_EQ(srv.town_version, SpawnTown::VERSION);
    EXPECT_EQ(log.count("[net] посёлок на точке высадки"), 1);
    EXPECT_EQ(log.count("[net] мир стёрт: было правок 1, игроки сохранены"), 1);
    EXPECT_EQ(srv.world.accounts.records.size(), 1u);
    EXPECT_EQ(srv.world.mail.size(), 1u);
    EXPECT_EQ(srv.world.bans.count(77), 1u);
    // Every player leaves the wiped world, and is closed by the server
    // whatever its client does.
    a.frozen = true;
    rig.run(ServerAdmin::WIPE_LINGER + 0.5);
    EXPECT_TRUE(srv.peers.empty());
    EXPECT_EQ(srv.connected_peers(), 0);
    a.frozen = false;
    rig.run(0.5);
    EXPECT_FALSE(a.net->is_net());
    EXPECT_EQ(a.net->last_reject, "Мир на сервере начат заново");

    rig.run(1.0);
    EXPECT_EQ(srv.admin().wipe_world(false), "");
    EXPECT_TRUE(srv.world.accounts.records.empty());
    EXPECT_TRUE(srv.world.mail.empty());
    EXPECT_EQ(srv.world.bans.count(77), 1u);
    NetPeer& c = rig.join("c", "Вера");
    EXPECT_EQ(c.net->account, 1);
    ASSERT_TRUE(srv.save().save_world());
    EXPECT_EQ(WorldFile::from_json(*engine::read_json_file(rig.world_path())).accounts.records.size(), 1u);
}

TEST(NetAdmin, backup_copies_the_world_file_or_says_why_not) {
    NetRig rig;
    Net& srv = *rig.start_server().net;
    EXPECT_EQ(srv.admin().backup_world(), "Копия снята");
    const auto copies = files_with(rig.world_path().parent_path(), "server_world-copy-");
    ASSERT_EQ(copies.size(), 1u);
    std::ifstream a(copies[0]), b(rig.world_path());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}), std::string(std::istreambuf_iterator<char>(b), {}));
    srv.world_file = rig.dir.path / "missing.json";
    EXPECT_EQ(srv.admin().backup_world(), "Файл мира не найден");
}

// Two players write to each other through the server: one thread under one
// key, the text cut and trimmed, blank messages dropped, 100 rows kept.
TEST(NetMail, two_players_share_one_thread_through_the_server) {
    NetRig rig;
    Net& srv = *rig.start_server().net;
    NetPeer& a = rig.join("a", "Аня");
    NetPeer& b = rig.join("b", "Боря");
    const int64_t aa = a.net->account, ba = b.net->account;
    int b_changes = 0;
    b.net->pager().changed.connect([&] { ++b_changes; });

    std::string five_thousand;
    for (int i = 0; i < 5000; ++i) five_thousand += "я";
    a.net->pager().ask_mail_send(ba, "   " + five_thousand + "  ");
    a.net->pager().ask_mail_send(ba, " \t  ");
    a.net->pager().ask_mail_send(aa, "себе");
    a.net->pager().ask_mail_send(999, "никому");
    rig.run(0.3);
    const std::string key = MailBox::thread_key(aa, ba);
    ASSERT_EQ(srv.world.mail.size(), 1u);
    ASSERT_EQ(srv.world.mail[key].size(), 1u);
    EXPECT_EQ(Utf8Text::decode(srv.world.mail[key][0].text).size(), 400u);
    EXPECT_EQ(srv.world.mail[key][0].from, aa);
    // The recipient hears of it at once and counts it unread.
    ASSERT_EQ(b.net->pager().thread(aa).size(), 1u);
    EXPECT_EQ(b.net->pager().unread(aa), 1);
    EXPECT_GE(b_changes, 1);
    ASSERT_EQ(a.net->pager().thread(ba).size(), 1u);

    for (int i = 0; i < 100; ++i) {
        (i % 2 ? a : b).net->pager().ask_mail_send(i % 2 ? ba : aa, "№" + std::to_string(i));
        // Each sender stays under the flood limit of 30 a second.
        if (i % 20 == 19) rig.run(1.05);
    }
    rig.run(0.3);
    ASSERT_EQ(srv.world.mail.size(), 1u);
    const std::vector<MailRow>& thread = srv.world.mail[key];
    ASSERT_EQ(thread.size(), 100u);
    EXPECT_EQ(thread.front().text, "№0");
    EXPECT_EQ(thread.back().text, "№99");
    // Both ask for the thread and see the same rows, whoever wrote them.
    a.net->pager().ask_mail(ba);
    b.net->pager().ask_mail(aa);
    rig.run(0.3);
    ASSERT_EQ(a.net->pager().thread(ba).size(), 100u);
    ASSERT_EQ(b.net->pager().thread(aa).size(), 100u);
    for (size_t i = 0; i < 100; ++i) {
        EXPECT_EQ(a.net->pager().thread(ba)[i].text, b.net->pager().thread(aa)[i].text);
        EXPECT_EQ(a.net->pager().thread(ba)[i].from, b.net->pager().thread(aa)[i].from);
    }
    // Kept in the world file.
    srv.save().save_world();
    EXPECT_EQ(WorldFile::from_json(*engine::read_json_file(rig.world_path())).mail[key].size(), 100u);
}

// The contact list never shows the asker or the banned, online ones first.
TEST(NetMail, contacts_are_judged_by_the_servers_record_of_the_asker) {
    NetRig rig;
    Net& srv = *rig.start_server().net;
    NetPeer& a = rig.join("a", "Яна");
    NetPeer& b = rig.join("b", "Боря");
    NetPeer& c = rig.join("c", "Вера");
    NetPeer& d = rig.join("d", "Гоша");
    const int64_t da = d.net->account;
    c.net->leave();
    srv.admin().ban(da, "читы");
    rig.run(1.5);
    a.net->pager().ask_contacts();
    rig.run(0.3);
    ASSERT_EQ(a.net->pager().contacts().size(), 2u);
    EXPECT_EQ(a.net->pager().contacts()[0].nick, "Боря");
    EXPECT_TRUE(a.net->pager().contacts()[0].online);
    EXPECT_EQ(a.net->pager().contacts()[1].nick, "Вера");
    EXPECT_FALSE(a.net->pager().contacts()[1].online);
    // A connection the server put out sends nothing more, whatever it says.
    srv.admin().kick(a.net->local_id(), "проверка");
    a.net->send(engine::NetTransport::SERVER_ID, "ask_mail_send",
                {engine::NetValue(b.net->account), engine::NetValue("после выгона")});
    rig.run(0.3);
    EXPECT_TRUE(b.net->pager().thread(a.net->account).empty());
}
