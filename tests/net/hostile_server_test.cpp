// The hostile client against the game program started as a dedicated
// server (--server), over real ENet on 127.0.0.1: the worst stall a client
// could cause, safes heaped on one claim and a salvo of full batches of
// cleared cells, must neither pass the flood limit nor hold up an honest
// player's request.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "engine/net/enet_transport.h"
#include "hostile_attacks.h"
#include "net_rig.h"

namespace {

// A port the system just gave out and took back: the program is told it on
// its command line, so parallel runs never share one.
int free_port() {
    auto t = engine::EnetTransport::listen_on("127.0.0.1", 0, 1);
    return t ? t->bound_port() : 33083;
}

class GameServer {
public:
    bool start(const std::filesystem::path& dir, int port_number) {
        _log = dir / "server.log";
        const std::string world = "--world=" + (dir / "world.json").string();
        const std::string port = "--port=" + std::to_string(port_number);
        _pid = ::fork();
        if (_pid < 0) return false;
        if (_pid == 0) {
            ::setenv("LUMIVARDEN_USER_DIR", dir.c_str(), 1);
            std::FILE* out = std::freopen(_log.c_str(), "w", stdout);
            if (out) ::dup2(::fileno(stdout), 2);
            ::execl(LV_GAME_PROGRAM, LV_GAME_PROGRAM, "--server", port.c_str(), world.c_str(), nullptr);
            ::_exit(127);
        }
        for (int k = 0; k < 300; ++k) {
            if (log().find("слушает порт") != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    std::string log() const {
        std::ifstream in(_log);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    ~GameServer() {
        if (_pid <= 0) return;
        ::kill(_pid, SIGTERM);
        ::waitpid(_pid, nullptr, 0);
    }

private:
    pid_t _pid = -1;
    std::filesystem::path _log;
};

}  // namespace

TEST(HostileServer, heaped_safes_and_a_salvo_of_cleared_cells_do_not_stall_the_server) {
    TestDir dir;
    GameServer server;
    const int port = free_port();
    ASSERT_TRUE(server.start(dir.path, port)) << server.log();
    HostileRig rig("127.0.0.1", port, dir.path / "clients");
    HostileScene scene{rig};
    ASSERT_TRUE(build_scene(scene)) << server.log();
    // More batches than two counting windows take, each small enough that
    // the salvo arrives in one piece; the answer time only has to show the
    // server is not stuck, the count is what tells.
    AttackOptions options;
    options.safes = 150;
    options.clears = 70;
    options.cells = 8;
    options.slow_answer = 10.0;
    const std::vector<AttackResult> results = run_attacks(scene, options, {"stall"});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_STREQ(verdict_text(results[0].verdict), verdict_text(Verdict::HELD)) << results[0].detail;
}

TEST(HostileServer, every_attack_of_the_hostile_client_is_tried_and_none_gives_way) {
    // The whole tool as an operator runs it, with smaller floods that still
    // pass every limit they test: the plants' quota of 500, two counting
    // windows of relays and of cleared-cell batches.
    TestDir dir;
    GameServer server;
    const int port = free_port();
    ASSERT_TRUE(server.start(dir.path, port)) << server.log();
    HostileRig rig("127.0.0.1", port, dir.path / "clients");
    HostileScene scene{rig};
    ASSERT_TRUE(build_scene(scene)) << server.log();
    ASSERT_TRUE(scene.base_stored) << server.log();
    AttackOptions options;
    options.safes = 30;
    options.clears = 70;
    options.cells = 8;
    options.lamps = 600;
    options.relays = 300;
    options.slow_answer = 10.0;
    const std::vector<AttackResult> results = run_attacks(scene, options);
    ASSERT_EQ(results.size(), hostile_attacks().size());
    for (const AttackResult& r : results) {
        SCOPED_TRACE(r.key + ": " + r.detail);
        // The one the weather decides is covered on the loopback rig.
        EXPECT_EQ(r.verdict, r.key == "bolt_clear" ? Verdict::NOT_RUN : Verdict::HELD);
    }
}
