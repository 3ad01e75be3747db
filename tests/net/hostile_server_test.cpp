// The hostile client against the game program started as a dedicated
// server (--server), over real ENet on 127.0.0.1: the worst stall a client
// could cause, safes heaped on one claim and a salvo of full batches of
// cleared cells, must neither pass the flood limit nor hold up an honest
// player's request.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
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
    return t ? t->bound_port() : 23083;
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

namespace {

// The whole tool as an operator runs it, in three runs against servers of
// their own so that they share the time: the walks to a claim's border, the
// attacks that wait out counting windows, and every other one. The floods
// are smaller than the tool's own and still pass every limit they test: the
// plants' quota of 500, two counting windows of relays and of cleared-cell
// batches.
const std::vector<std::string> CLAIM_WALKS = {"safe_beside_claim", "house_of_guarded_chest"};
const std::vector<std::string> SLOW_ONES = {"sapling_flood", "growth", "hop_pvp", "drop_then_lost"};

std::vector<std::string> every_other_attack() {
    std::vector<std::string> out;
    for (const Attack& a : hostile_attacks()) {
        const std::string key(a.key);
        const auto in = [&key](const std::vector<std::string>& list) {
            return std::find(list.begin(), list.end(), key) != list.end();
        };
        if (!in(CLAIM_WALKS) && !in(SLOW_ONES)) out.push_back(key);
    }
    return out;
}

void none_gives_way(const std::vector<std::string>& keys) {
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
    const std::vector<AttackResult> results = run_attacks(scene, options, keys);
    ASSERT_EQ(results.size(), keys.size());
    for (const AttackResult& r : results) {
        SCOPED_TRACE(r.key + ": " + r.detail);
        // The one the weather decides is covered on the loopback rig.
        EXPECT_EQ(r.verdict, r.key == "bolt_clear" ? Verdict::NOT_RUN : Verdict::HELD);
    }
}

}  // namespace

TEST(HostileServer, the_attacks_beside_a_claim_are_tried_and_none_gives_way) { none_gives_way(CLAIM_WALKS); }

TEST(HostileServer, the_floods_over_counting_windows_are_tried_and_none_gives_way) { none_gives_way(SLOW_ONES); }

TEST(HostileServer, every_other_attack_of_the_hostile_client_is_tried_and_none_gives_way) {
    const std::vector<std::string> rest = every_other_attack();
    // The three runs together try every attack the tool knows.
    EXPECT_EQ(rest.size() + CLAIM_WALKS.size() + SLOW_ONES.size(), hostile_attacks().size());
    none_gives_way(rest);
}
