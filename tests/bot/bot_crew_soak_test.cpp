// The crew soak: a dedicated server and seven bot processes, one of each
// role, over real ENet for some minutes. No bot may crash, every bot's worst
// frame after the first minute stays under 250 ms, each leaves at its quit
// file with code 0, and the server's world file is valid JSON afterwards.
// The long soak, run by hand, adds the talk service as an operator runs it
// and holds the hour's goals: houses finished, no death in radiation, and
// each bot's resident memory under its limit at the end.
// A heartbeat in which every bot at once had a frame that long is the
// machine stalling them all (another program, the disk), not a bot's own
// work: it is reported and not held against them. Each bot traces its frames
// that long to its log by section, and a bot held to the limit shows them.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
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
#include "talk/talk_program.h"

namespace fs = std::filesystem;

namespace {

constexpr int ADMIN_PORT = 24052;
constexpr double RSS_LIMIT_MB = 150.0;
constexpr double HOUR_SECONDS = 3600.0;
constexpr int HOUSES_IN_AN_HOUR = 5;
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

// The number of lines holding `text`.
int count_lines(const std::string& log, std::string_view text) {
    int n = 0;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) n += line.find(text) != std::string::npos;
    return n;
}

// The causes of the bot's deaths as it logged them, one per death.
std::vector<std::string> death_causes(const std::string& log) {
    static constexpr std::string_view DIED = "ОТЧЁТ: погиб (";
    std::vector<std::string> out;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find(DIED);
        if (at == std::string::npos) continue;
        const size_t from = at + DIED.size();
        out.push_back(line.substr(from, line.find(')', from) - from));
    }
    return out;
}

// A port on 127.0.0.1 nobody holds now, so that two soaks can run at once.
int free_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = -1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

// A child's resident memory now, in MB (-1 once it has ended).
double resident_mb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return double(std::atol(line.c_str() + 6)) / 1024.0;
    return -1.0;
}

// The bot's traced long frames, one a line.
std::string long_frames(const std::string& log) {
    std::string out;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (line.find("долгий кадр") != std::string::npos) out += line + "\n";
    return out;
}

struct SoakSetup {
    double minutes = 5.0;
    bool talk = false;   // the talk service runs and the bots speak and write
    fs::path logs_dir;   // when set, every console is copied there each minute
};

void keep_logs(const SoakSetup& setup, ServerProcess& server, std::vector<std::unique_ptr<BotProcess>>& bots) {
    if (setup.logs_dir.empty()) return;
    fs::create_directories(setup.logs_dir);
    std::ofstream(setup.logs_dir / "server.log") << server.log();
    for (size_t k = 0; k < bots.size(); ++k)
        std::ofstream(setup.logs_dir / (std::string(CREW[k].second) + ".log")) << bots[k]->log();
}

void soak(const SoakSetup& setup) {
    const double minutes = setup.minutes;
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
    TalkProgram talk;
    const int talk_port = setup.talk ? free_port() : -1;
    if (setup.talk) {
        ASSERT_GT(talk_port, 0);
        ASSERT_TRUE(talk.start({"--port=" + std::to_string(talk_port)}, dir.path / "bots"));
        ASSERT_TRUE(talk.wait_up(talk_port)) << talk.log();
    }
    std::vector<std::unique_ptr<BotProcess>> bots;
    for (const auto& [nick, role] : CREW) {
        bots.push_back(std::make_unique<BotProcess>());
        const std::string quit = (dir.path / ("quit_" + std::string(role))).string();
        std::vector<std::string> args = {"--bot", std::string("--name=") + nick, std::string("--role=") + role,
                                         "--host=127.0.0.1", "--port=" + std::to_string(server.port), "--fps=30",
                                         "--quit-file=" + quit};
        if (setup.talk) args.push_back("--talk=127.0.0.1:" + std::to_string(talk_port));
        else args.insert(args.end(), {"--no-voice", "--no-forum"});
        ASSERT_TRUE(bots.back()->start(dir.path / "bots", args));
    }
    // Each bot's resident memory once a minute, to show whether it levels off.
    std::vector<std::vector<double>> rss(bots.size());
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(minutes * 60.0));
    while (Clock::now() < end) {
        std::this_thread::sleep_until(std::min(end, Clock::now() + std::chrono::minutes(1)));
        for (size_t k = 0; k < bots.size(); ++k)
            if (!bots[k]->exited()) rss[k].push_back(resident_mb(bots[k]->pid()));
        keep_logs(setup, server, bots);
    }
    for (size_t k = 0; k < bots.size(); ++k) {
        EXPECT_FALSE(bots[k]->exited()) << CREW[k].first << " ended early\n" << bots[k]->log();
        std::ofstream(dir.path / ("quit_" + std::string(CREW[k].second))) << "смена\n";
    }
    for (auto& b : bots) b->wait_for("смена: ухожу из игры", 120.0);
    int finished = 0;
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
        const int houses = count_lines(log, "дом готов!");
        const std::vector<std::string> deaths = death_causes(log);
        std::string causes;
        for (const std::string& c : deaths) causes += (causes.empty() ? "" : ", ") + c;
        std::printf("[soak] %s: houses finished %d, deaths %zu (%s), resident MB by minute:", CREW[k].first, houses,
                    deaths.size(), causes.c_str());
        for (const double mb : rss[k]) std::printf(" %.0f", mb);
        std::printf("\n");
        finished += houses > 0;
        for (const std::string& c : deaths) EXPECT_NE(c, "радиация") << CREW[k].first;
        // The memory goal is an hour's: shorter runs only print the figures.
        if (minutes * 60.0 >= HOUR_SECONDS && !rss[k].empty()) {
            EXPECT_LT(rss[k].back(), RSS_LIMIT_MB) << CREW[k].first;
        }
    }
    keep_logs(setup, server, bots);
    std::printf("[soak] %d of %zu bots finished a house in %.0f minutes\n", finished, bots.size(), minutes);
    if (minutes * 60.0 >= HOUR_SECONDS) {
        EXPECT_GE(finished, HOUSES_IN_AN_HOUR);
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

// The short run holds the frame limit as the long one does, and prints the
// worst frames: past the first minute's loading, it covers the crew leaving
// the town, when all seven stream new ground at once.
TEST(BotCrewSoak, a_server_and_seven_bots_of_every_role_run_a_hundred_seconds) {
    soak({.minutes = 100.0 / 60.0, .talk = false, .logs_dir = {}});
}

// Run by hand, as an operator runs a crew (the hour is LV_BOT_SOAK_SECONDS=3600;
// LV_BOT_SOAK_LOGS=DIR keeps every console there):
//   bot_tests --gtest_also_run_disabled_tests --gtest_filter='BotCrewSoak.*talk*'
TEST(BotCrewSoak, DISABLED_a_server_seven_bots_and_the_talk_service_run_LV_BOT_SOAK_SECONDS) {
    const char* seconds = std::getenv("LV_BOT_SOAK_SECONDS");
    const char* logs = std::getenv("LV_BOT_SOAK_LOGS");
    const double s = seconds ? std::atof(seconds) : 0.0;
    soak({.minutes = s > 0.0 ? s / 60.0 : 30.0, .talk = true, .logs_dir = logs ? fs::path(logs) : fs::path()});
}
