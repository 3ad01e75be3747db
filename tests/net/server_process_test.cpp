// The dedicated server as it runs for real (run_server: its loop, its signal
// handling, its world file and ENet), in a child process listening on
// 127.0.0.1 only, against hostile clients and hostile file systems.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "engine/net/enet_transport.h"
#include "engine_net/forged_connects.h"
#include "net/server_main.h"
#include "server_process.h"
#include "net/world_file.h"
#include "net_rig.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// A player's program joining the server for real.
struct JoiningClient {
    NetPeer peer;
    Net* net = nullptr;
    bool in = false;
    JoiningClient(const fs::path& home, int port, const std::string& nick) {
        fs::create_directories(home);
        Net::Config c;
        c.user_dir = home;
        net = static_cast<Net*>(peer.tree.root()->add_child(std::make_unique<Net>(std::move(c))));
        net->connected.connect([this] { in = true; });
        net->join("127.0.0.1", port, nick);
    }
    void frame() { peer.tree.frame(1.0 / 60.0); }
};

// Runs `step` every few milliseconds for `seconds` or until it returns true.
bool keep_at(double seconds, const std::function<bool()>& step) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        if (step()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

std::string world_arg(const fs::path& dir) { return "--world=" + (dir / "w.json").string(); }

}  // namespace

// Connect requests at ten a second that never finish would hold all 50 slots
// for half a minute each; a player joining in the middle of the flood is let in.
TEST(ServerProcess, forged_connects_at_ten_a_second_do_not_lock_players_out) {
    TestDir dir;
    ServerProcess server;
    ASSERT_TRUE(server.start(dir.path, {"--server", world_arg(dir.path)})) << server.log();
    ForgedConnects forged(server.port);
    auto next = Clock::now();
    auto flood = [&] {
        if (Clock::now() < next) return;
        next += std::chrono::milliseconds(100);
        forged.send_one();
    };
    // Six seconds: more requests than the server has slots.
    keep_at(6.0, [&] {
        flood();
        return false;
    });
    EXPECT_GE(forged.sent(), 55);
    JoiningClient player(dir.path / "player", server.port, "Аня");
    EXPECT_TRUE(keep_at(8.0, [&] {
        flood();
        player.frame();
        return player.in;
    })) << server.log();
    EXPECT_TRUE(server.wait_for("[net] вошёл Аня", 2.0));
    EXPECT_EQ(server.stop(), 0) << server.log();
}

// Requests spread over a thousand loopback addresses at sixty a second: no
// address reaches its own limit, yet together they would hold every slot. They
// keep to the handshakes' own share, and players joining in the middle of the
// flood all get in about as fast as without it.
TEST(ServerProcess, forged_connects_from_a_thousand_addresses_leave_the_players_their_slots) {
    TestDir dir;
    ServerProcess server;
    ASSERT_TRUE(server.start(dir.path, {"--server", world_arg(dir.path)})) << server.log();
    ForgedConnects forged(server.port);
    auto next = Clock::now();
    uint32_t source = 0;
    auto flood = [&] {
        if (Clock::now() < next) return;
        next += std::chrono::microseconds(1000000 / 60);
        // 127.7.0.1 .. 127.7.3.232, over and over
        forged.send_one((127u << 24) | (7u << 16) | (1u + source++ % 1000u));
    };
    // Three seconds: more requests than the server has slots of any kind.
    keep_at(3.0, [&] {
        flood();
        return false;
    });
    EXPECT_GE(forged.sent(), 150);
    std::vector<std::unique_ptr<JoiningClient>> players;
    for (int i = 0; i < 7; ++i)
        players.push_back(std::make_unique<JoiningClient>(dir.path / ("p" + std::to_string(i)), server.port,
                                                          "Игрок" + std::to_string(i)));
    auto all_in = [&] {
        return std::all_of(players.begin(), players.end(), [](const auto& p) { return p->in; });
    };
    EXPECT_TRUE(keep_at(4.0, [&] {
        flood();
        for (auto& p : players) p->frame();
        return all_in();
    })) << server.log();
    EXPECT_EQ(server.stop(), 0) << server.log();
}

// A full server answers every further joiner with a line the menu shows,
// rather than leave it waiting; a player already in the game may still come
// in from another device, and once someone leaves the next joiner gets in.
TEST(ServerProcess, a_full_server_tells_joiners_so) {
    TestDir dir;
    ServerProcess server;
    constexpr int MOST = 3;
    ASSERT_TRUE(server.start(dir.path, {"--server", world_arg(dir.path)}, {}, MOST)) << server.log();
    std::vector<std::unique_ptr<JoiningClient>> in, out;
    auto run_all = [&] {
        for (auto& p : in) p->frame();
        for (auto& p : out) p->frame();
    };
    for (int i = 0; i < MOST; ++i) {
        in.push_back(std::make_unique<JoiningClient>(dir.path / ("in" + std::to_string(i)), server.port,
                                                     "Житель" + std::to_string(i)));
        ASSERT_TRUE(keep_at(5.0, [&] {
            run_all();
            return in.back()->in;
        })) << server.log();
    }
    // More at once than the server keeps open handshakes for: those pushed
    // out try again and are answered too.
    for (int i = 0; i < 40; ++i)
        out.push_back(std::make_unique<JoiningClient>(dir.path / ("out" + std::to_string(i)), server.port,
                                                      "Гость" + std::to_string(i)));
    // One joins from the main menu, which hears the refusal at once; the
    // others keep it for the menu they go back to.
    out.front()->peer.tree.set_current_scene(std::make_unique<engine::Node>("MainMenu"));
    std::string menu_heard;
    out.front()->net->connect_failed.connect([&](std::string why) { menu_heard = why; });
    EXPECT_TRUE(keep_at(15.0, [&] {
        run_all();
        return !menu_heard.empty() && std::all_of(out.begin() + 1, out.end(), [](const auto& p) {
            return !p->net->last_reject.empty();
        });
    })) << server.log();
    EXPECT_EQ(menu_heard, Net::FULL_TEXT);
    for (const auto& p : out) {
        if (p != out.front()) {
            EXPECT_EQ(p->net->last_reject, Net::FULL_TEXT);
        }
        EXPECT_FALSE(p->in);
        EXPECT_FALSE(p->net->is_net());
    }
    EXPECT_TRUE(server.wait_for("сервер заполнен", 1.0));

    // The first player again, from a second program with the same account;
    // the first program hears why it was let go a moment later.
    JoiningClient again(dir.path / "in0", server.port, "Житель0");
    EXPECT_TRUE(keep_at(5.0, [&] {
        run_all();
        again.frame();
        return again.in && !in.front()->net->last_reject.empty();
    })) << server.log();
    EXPECT_EQ(in.front()->net->last_reject, Net::SECOND_LOGIN_TEXT);

    // One leaves: a place is free.
    in.back()->net->leave();
    JoiningClient late(dir.path / "late", server.port, "Поздний");
    EXPECT_TRUE(keep_at(5.0, [&] {
        run_all();
        again.frame();
        late.frame();
        return late.in;
    })) << server.log();
    EXPECT_TRUE(late.net->last_reject.empty());
    EXPECT_EQ(server.stop(), 0) << server.log();
}

// One peer sending a 30 MB reliable packet used to make the server assemble
// it whole before the codec dropped it; now its first fragment is refused and
// the server's memory stays where it was. The server serves on afterwards.
TEST(ServerProcess, a_30_mb_packet_is_refused_and_the_server_memory_stays_flat) {
    TestDir dir;
    ServerProcess server;
    ASSERT_TRUE(server.start(dir.path, {"--server", world_arg(dir.path)})) << server.log();
    ENetHost* raw = enet_host_create(nullptr, 1, engine::NetTransport::CHANNELS, 0, 0);
    ASSERT_NE(raw, nullptr);
    ENetAddress addr{};
    enet_address_set_host_ip(&addr, "127.0.0.1");
    addr.port = enet_uint16(server.port);
    ENetPeer* peer = enet_host_connect(raw, &addr, engine::NetTransport::CHANNELS, 0);
    ASSERT_NE(peer, nullptr);
    auto service = [&] {
        ENetEvent e;
        while (enet_host_service(raw, &e, 0) > 0)
            if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
    };
    ASSERT_TRUE(keep_at(5.0, [&] {
        service();
        return peer->state == ENET_PEER_STATE_CONNECTED;
    }));
    keep_at(0.5, [&] {
        service();
        return false;
    });
    const long before = server.peak_kib();
    ASSERT_GT(before, 0);
    const size_t size = 30u << 20;
    ENetPacket* packet = enet_packet_create(nullptr, size, ENET_PACKET_FLAG_RELIABLE);
    ASSERT_NE(packet, nullptr);
    std::memset(packet->data, 0x5A, size);
    ASSERT_EQ(enet_peer_send(peer, 0, packet), 0);
    keep_at(4.0, [&] {
        service();
        return false;
    });
    const long after = server.peak_kib();
    EXPECT_LT(after - before, 8 * 1024) << "peak memory grew from " << before << " KiB to " << after << " KiB";
    enet_peer_reset(peer);
    enet_host_destroy(raw);

    JoiningClient player(dir.path / "player", server.port, "Боря");
    EXPECT_TRUE(keep_at(5.0, [&] {
        player.frame();
        return player.in;
    })) << server.log();
    EXPECT_EQ(server.stop(), 0) << server.log();
}

// A link planted under the world file's temporary name, before the start and
// again while it runs, is removed and never written through: the file it
// points at keeps its bytes and rights, and the world file is written.
TEST(ServerProcess, a_link_planted_on_the_temporary_world_file_is_not_followed) {
    TestDir dir;
    const fs::path victim = dir.path / "victim.txt";
    const fs::path tmp = dir.path / "w.json.tmp";
    std::ofstream(victim) << "precious";
    ::chmod(victim.c_str(), 0644);
    fs::create_symlink(victim, tmp);
    ServerProcess server;
    ASSERT_TRUE(server.start(dir.path, {"--server", world_arg(dir.path)})) << server.log();
    fs::remove(tmp);
    fs::create_symlink(victim, tmp);
    // A connection changes the world, so the stop saves it.
    JoiningClient player(dir.path / "player", server.port, "Вика");
    EXPECT_TRUE(keep_at(5.0, [&] {
        player.frame();
        return player.in;
    })) << server.log();
    EXPECT_EQ(server.stop(), 0) << server.log();

    std::ifstream in(victim);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "precious");
    struct stat st {};
    ASSERT_EQ(::stat(victim.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    ASSERT_EQ(::lstat((dir.path / "w.json").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ServerWorld back;
    EXPECT_EQ(WorldFile::read(dir.path / "w.json", back), WorldFile::Read::Loaded);
    EXPECT_EQ(back.accounts.records.size(), 1u);
    EXPECT_FALSE(fs::exists(fs::symlink_status(tmp)));
}

// A disk with no room (here: a file size limit of 16 bytes, as `ulimit -f`
// sets, with the signal such a write raises left at its default, which ends
// the process) makes every save fail. The stop tries twice, says the session
// is lost and exits with 1; the old world file is untouched.
TEST(ServerProcess, a_world_that_cannot_be_saved_at_the_stop_ends_with_an_error) {
    TestDir dir;
    ServerWorld old;
    old.seed = 9;
    ASSERT_TRUE(WorldFile::save(dir.path / "w.json", old));
    ServerProcess server;
    ASSERT_TRUE(server.start(dir.path, {"--server", world_arg(dir.path)}, [] {
        ::signal(SIGXFSZ, SIG_DFL);
        const rlimit small{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &small);
    })) << server.log();
    EXPECT_EQ(server.stop(), 1) << server.log();
    const std::string log = server.log();
    EXPECT_NE(log.find("ещё одна попытка"), std::string::npos) << log;
    EXPECT_NE(log.find("изменения этой сессии потеряны"), std::string::npos) << log;
    ServerWorld back;
    ASSERT_EQ(WorldFile::read(dir.path / "w.json", back), WorldFile::Read::Loaded);
    EXPECT_EQ(back.seed, 9);
}

// A server asked for the admin page by a password or a site key says in its
// log where the page listens, and never prints the secret; without either (an
// empty value counts as none) it says why the page is not up.
TEST(ServerProcess, says_in_its_log_whether_the_admin_page_can_come_up) {
    const std::string listening = "[admin] служебный вход на 127.0.0.1:24020";
    const std::string not_asked = "[admin] не поднята";
    struct Case {
        const char* arg;
        const char* secret;
        bool asked;
    };
    const Case cases[] = {
        {"--admin-pass=Тайна-42", "Тайна-42", true},
        {"--site-key=k3y-of-the-site", "k3y-of-the-site", true},
        {"--admin-pass=", nullptr, false},
        {nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg ? c.arg : "no admin argument");
        TestDir dir;
        ServerProcess server;
        server.admin_port = 24020;
        std::vector<std::string> args = {"--server", world_arg(dir.path)};
        if (c.arg) args.emplace_back(c.arg);
        ASSERT_TRUE(server.start(dir.path, args)) << server.log();
        const std::string& wanted = c.asked ? listening : not_asked;
        EXPECT_TRUE(server.wait_for(wanted, 5.0)) << server.log();
        EXPECT_EQ(server.stop(), 0) << server.log();
        const std::string log = server.log();
        EXPECT_EQ(log.find(c.asked ? not_asked : listening), std::string::npos) << log;
        if (c.secret) {
            EXPECT_EQ(log.find(c.secret), std::string::npos) << log;
        }
    }
}
