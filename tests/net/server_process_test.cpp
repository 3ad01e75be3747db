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
#include "net/world_file.h"
#include "net_rig.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

class ServerProcess {
public:
    ~ServerProcess() {
        if (_pid > 0) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
        }
        if (_reader.joinable()) _reader.join();
    }

    // Forks the server; `in_child` runs in the child before it boots.
    bool start(const fs::path& dir, std::vector<std::string> args, const std::function<void()>& in_child = {}) {
        int log_pipe[2], port_pipe[2];
        if (::pipe2(log_pipe, O_CLOEXEC) != 0 || ::pipe2(port_pipe, O_CLOEXEC) != 0) return false;
        // Nothing of this process's buffered output may reach the child.
        std::fflush(nullptr);
        _pid = ::fork();
        if (_pid < 0) return false;
        if (_pid == 0) {
            ::dup2(log_pipe[1], 1);
            ::dup2(log_pipe[1], 2);
            std::setvbuf(stdout, nullptr, _IOLBF, 0);
            if (in_child) in_child();
            Net::Config config;
            config.args = std::move(args);
            config.user_dir = dir;
            const int port_fd = port_pipe[1];
            config.listen = [port_fd](int) -> std::unique_ptr<engine::NetTransport> {
                auto t = engine::EnetTransport::listen_on("127.0.0.1", 0, Net::MAX_PLAYERS);
                if (t) ::dprintf(port_fd, "%d\n", t->bound_port());
                return t;
            };
            ::_exit(run_server(std::move(config)));
        }
        ::close(log_pipe[1]);
        ::close(port_pipe[1]);
        const int log_fd = log_pipe[0];
        _reader = std::thread([this, log_fd] {
            char buf[4096];
            ssize_t n;
            while ((n = ::read(log_fd, buf, sizeof buf)) > 0) {
                std::lock_guard<std::mutex> lock(_m);
                _log.append(buf, size_t(n));
            }
            ::close(log_fd);
        });
        pollfd p{port_pipe[0], POLLIN, 0};
        char text[16] = {};
        if (::poll(&p, 1, 20000) == 1) {
            const ssize_t got = ::read(port_pipe[0], text, sizeof text - 1);
            if (got > 0) port = std::atoi(text);
        }
        ::close(port_pipe[0]);
        return port > 0 && wait_for("[server] Lumivarden", 20.0);
    }

    bool wait_for(const std::string& text, double seconds) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            if (log().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    std::string log() {
        std::lock_guard<std::mutex> lock(_m);
        return _log;
    }

    // The exit code after SIGTERM, -1 when it had to be killed or crashed.
    int stop() {
        ::kill(_pid, SIGTERM);
        const auto end = Clock::now() + std::chrono::seconds(20);
        int status = 0;
        while (Clock::now() < end) {
            if (::waitpid(_pid, &status, WNOHANG) == _pid) {
                _pid = -1;
                if (_reader.joinable()) _reader.join();
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

    // The most memory the server has held at once, in KiB.
    long peak_kib() const {
        std::ifstream in("/proc/" + std::to_string(_pid) + "/status");
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
        return -1;
    }

    int port = 0;

private:
    pid_t _pid = -1;
    std::thread _reader;
    std::mutex _m;
    std::string _log;
};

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
