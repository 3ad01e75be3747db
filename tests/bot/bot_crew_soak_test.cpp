// The crew soak: a dedicated server and seven bot processes, one of each
// role, over real ENet for some minutes. No bot may crash, every bot's worst
// frame after the first minute stays under 250 ms, each leaves at its quit
// file with code 0, and the server's world file is valid JSON afterwards.
// A heartbeat in which every bot at once had a frame that long is the
// machine stalling them all (another program, the disk), not a bot's own
// work: it is reported and not held against them. Each bot traces its frames
// that long to its log by section, and a bot held to the limit shows them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/bot_run.h"
#include "bot/bot_frame_trace.h"
#include "engine/files/json_file.h"
#include "net/net_rig.h"
#include "net/server_process.h"

namespace fs = std::filesystem;

namespace {

constexpr int ADMIN_PORT = 34052;
constexpr double WORST_FRAME_MS = 250.0;
constexpr const char* BEAT = "худший кадр ";
constexpr std::pair<const char*, const char*> CREW[] = {
    {"Миро", "builder"}, {"Тайга", "warrior"}, {"Ольха", "miner"},  {"Кремень", "farmer"},
    {"Заря", "friend"},  {"Вереск", "explorer"}, {"Гроза", "raider"},
};

struct BotProcess : ChildProcess {
    bool start(const fs::path& home, std::vector<std::string> args) {
        fs::create_directories(home);
        return spawn([home, args] {
            ::setenv("LUMIVARDEN_USER_DIR", home.c_str(), 1);
            ::setenv(BotFrameTrace::ENV, std::to_string(int(WORST_FRAME_MS)).c_str(), 1);
            return run_bot(args);
        });
    }
};

// The worst frame of each heartbeat line, in order (one line every 15 s).
std::vector<int> worst_frames(const std::string& log) {
    std::vector<int> out;
    size_t at = 0;
    while ((at = log.find(BEAT, at)) != std::string::npos) {
        at += std::string(BEAT).size();
        out.push_back(std::atoi(log.c_str() + at));
    }
    return out;
}

// The bot's traced long frames, one a line.
std::string long_frames(const std::string& log) {
    std::string out;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (line.find("долгий кадр") != std::string::npos) out += line + "\n";
    return out;
}

void soak(double minutes) {
#if defined(__SANITIZE_ADDRESS__)
    // Timed for the release program: sanitized bots run several times
    // slower. The same bot code runs in process under the sanitizers.
    GTEST_SKIP() << "a timed run of whole bot programs";
#endif
    TestDir dir;
    ServerProcess server;
    server.admin_port = ADMIN_PORT;
    const fs::path world = dir.path / "w.json";
    ASSERT_TRUE(server.start(dir.path / "server", {"--server", "--world=" + world.string()})) << server.log();
    std::vector<std::unique_ptr<BotProcess>> bots;
    for (const auto& [nick, role] : CREW) {
        bots.push_back(std::make_unique<BotProcess>());
        const std::string quit = (dir.path / ("quit_" + std::string(role))).string();
        ASSERT_TRUE(bots.back()->start(dir.path / "bots",
                                       {"--bot", std::string("--name=") + nick, std::string("--role=") + role,
                                        "--host=127.0.0.1", "--port=" + std::to_string(server.port), "--fps=30",
                                        "--no-voice", "--no-forum", "--quit-file=" + quit}));
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(minutes * 60.0));
    for (size_t k = 0; k < bots.size(); ++k) {
        EXPECT_FALSE(bots[k]->exited()) << CREW[k].first << " ended early\n" << bots[k]->log();
        std::ofstream(dir.path / ("quit_" + std::string(CREW[k].second))) << "смена\n";
    }
    for (auto& b : bots) b->wait_for("смена: ухожу из игры", 120.0);
    std::vector<std::vector<int>> beats;
    for (auto& b : bots) beats.push_back(worst_frames(b->log()));
    const auto stalled = [&beats](size_t n) {
        for (const std::vector<int>& w : beats)
            if (n >= w.size() || w[n] < WORST_FRAME_MS) return false;
        std::printf("[soak] heartbeat %zu: every bot had a frame over %.0f ms at once - the machine stalled\n", n,
                    WORST_FRAME_MS);
        return true;
    };
    for (size_t k = 0; k < bots.size(); ++k) {
        BotProcess& b = *bots[k];
        EXPECT_TRUE(b.wait_for("смена: ухожу из игры", 1.0)) << CREW[k].first;
        for (int n = 0; n < 200 && !b.exited(); ++n) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_TRUE(b.exited()) << CREW[k].first;
        EXPECT_EQ(b.exit_code(), 0) << CREW[k].first;
        EXPECT_FALSE(fs::exists(dir.path / ("quit_" + std::string(CREW[k].second)))) << CREW[k].first;
        const std::string log = b.log();
        EXPECT_NE(log.find("я в мире"), std::string::npos) << CREW[k].first << "\n" << log;
        // The first minute (four heartbeats) loads the world; after it every frame is short.
        const std::vector<int> worst = worst_frames(log);
        for (size_t n = 4; n < worst.size(); ++n)
            if (!stalled(n)) {
                EXPECT_LT(worst[n], WORST_FRAME_MS) << CREW[k].first << " at heartbeat " << n << "\n" << long_frames(log);
            }
        std::printf("[soak] %s (%s): %zu heartbeats, worst frames after the first minute:", CREW[k].first,
                    CREW[k].second, worst.size());
        for (size_t n = 4; n < worst.size(); ++n) std::printf(" %d", worst[n]);
        std::printf("\n");
    }
    EXPECT_EQ(server.stop(), 0) << server.log();
    std::ifstream in(world);
    ASSERT_TRUE(in.good()) << "no world file";
    std::stringstream text;
    text << in.rdbuf();
    const engine::Json doc = engine::Json::parse(text.str(), nullptr, false);
    EXPECT_FALSE(doc.is_discarded()) << "the world file is no JSON";
    EXPECT_TRUE(doc.is_object());
}

}  // namespace

// The short run holds the frame limit as the long one does, and prints the worst frames.
TEST(BotCrewSoak, a_server_and_seven_bots_of_every_role_run_five_minutes) { soak(5.0); }

// Run by hand: --gtest_also_run_disabled_tests --gtest_filter='BotCrewSoak.*thirty*'
TEST(BotCrewSoak, DISABLED_a_server_and_seven_bots_of_every_role_run_thirty_minutes) { soak(30.0); }
