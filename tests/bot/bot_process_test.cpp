// The bot program as it runs: `run_bot` in a child process of its own,
// against a real dedicated server in another, each with its own user folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/bot_run.h"
#include "net/net_rig.h"
#include "net/server_process.h"
#include "bot_process.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// A port of this test's own where nothing listens.
constexpr int SILENT_PORT = 24039;

// Each test gets a fresh fixture, so it has a server process, a port and a world file of its own,
// and no nickname carries over from one test to the next. `server` is declared after `dir` and so
// is destroyed before it.
struct ServedBots : ::testing::Test {
    TestDir dir;
    ServerProcess server;
    void SetUp() override {
        ASSERT_TRUE(server.start(dir.path / "server", {"--server", "--world=" + (dir.path / "w.json").string()}))
            << server.log();
    }
    // Reads `server.port`, so it is of use only after `SetUp` has started the server.
    std::vector<std::string> args(const std::string& nick) const {
        return {"--bot", "--name=" + nick, "--host=127.0.0.1", "--port=" + std::to_string(server.port), "--fps=30"};
    }
};

// The log line the tests wait for as the sign that a bot is playing, not merely connected.
constexpr const char* IN_WORLD = "я в мире, глаза на высоте";

}  // namespace

TEST(BotProcess, no_server_means_no_answer_after_twelve_seconds_and_exit_code_2) {
    TestDir dir;
    BotProcess bot;
    // Taken before the process starts, so `took` also counts its start-up. The lower bound of 11.5
    // s leaves half a second of slack under the twelve; the upper bound is the 30 s of
    // `wait_exit`, which gives -2 for a bot still running.
    const auto t0 = Clock::now();
    ASSERT_TRUE(bot.start(dir.path / "bot", {"--bot", "--name=Тишина", "--host=127.0.0.1",
                                             "--port=" + std::to_string(SILENT_PORT)}));
    EXPECT_EQ(bot.wait_exit(30.0), 2) << bot.log();
    const double took = std::chrono::duration<double>(Clock::now() - t0).count();
    EXPECT_GE(took, 11.5) << bot.log();
    const std::string log = bot.log();
    EXPECT_NE(log.find("[bot Тишина] сервер не ответил"), std::string::npos) << log;
    // The log is whole when the process has ended: its last word is said.
    EXPECT_NE(log.find("[bot Тишина] выхожу (2)"), std::string::npos) << log;
}

TEST(BotProcess, options_that_name_no_port_end_the_run_with_code_2_and_say_why) {
    TestDir dir;
    // Below the range, not a number, and above 65535, the highest port there is.
    for (const char* port : {"--port=-1", "--port=abc", "--port=70000"}) {
        BotProcess bot;
        ASSERT_TRUE(bot.start(dir.path / "bot", {"--bot", port}));
        EXPECT_EQ(bot.wait_exit(20.0), 2) << port << "\n" << bot.log();
        EXPECT_NE(bot.log().find("не номер порта"), std::string::npos) << bot.log();
    }
}

TEST(BotProcess, a_host_with_slashes_is_refused_and_names_no_file_outside_the_user_folder) {
    TestDir dir;
    for (const char* host : {"--host=../../x/y", "--host=a\\b"}) {
        BotProcess bot;
        // The user folder lies two levels down on purpose: from `home/bot`, the host `../../x/y`
        // leads to `x/y` right under `dir.path`, where the scan below would still find a stray
        // file.
        ASSERT_TRUE(bot.start(dir.path / "home" / "bot", {"--bot", "--name=Гость", host, "--port=24038"}));
        EXPECT_EQ(bot.wait_exit(20.0), 2) << host << "\n" << bot.log();
        EXPECT_NE(bot.log().find("не пустили: "), std::string::npos) << bot.log();
    }
    // Whatever was written stays in the bot's own folder.
    const std::string home = (dir.path / "home" / "bot").string();
    // `rfind(home, 0)` matches at position 0 only, so 0 means the path begins with the bot's
    // folder. Directories are passed over; files alone count.
    for (const auto& e : fs::recursive_directory_iterator(dir.path)) {
        if (!e.is_regular_file()) continue;
        EXPECT_EQ(e.path().string().rfind(home, 0), 0u) << e.path();
    }
}

TEST_F(ServedBots, a_bot_joins_stands_in_the_world_and_leaves_by_its_quit_file) {
    BotProcess bot;
    // Just the path for now: the file is made once the bot is in the world, so the exit tested is
    // one from play.
    const fs::path quit = dir.path / "quit_now";
    std::vector<std::string> a = args("Лист");
    a.push_back("--quit-file=" + quit.string());
    ASSERT_TRUE(bot.start(dir.path / "bot", a));
    ASSERT_TRUE(bot.wait_for(IN_WORLD, 90.0)) << bot.log() << "\n---\n" << server.log();
    EXPECT_NE(bot.log().find("сервер принял, загружаю мир"), std::string::npos);
    // The server knows it as a player of that name.
    EXPECT_TRUE(server.wait_for("Лист", 10.0)) << server.log();
    // Its own record is on the shared board from its first playing frame,
    // its account file beside it.
    const fs::path record = dir.path / "bot" / "bots" / "лист.json";
    // Up to 200 polls of 25 ms, five seconds in all, since the record may reach the disk after the
    // log line does. The file name is the nickname in lower case.
    for (int k = 0; k < 200 && !fs::exists(record); ++k) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_TRUE(fs::exists(record));
    EXPECT_TRUE(fs::exists(dir.path / "bot" / "bot_лист.json"));
    { std::ofstream(quit) << "go\n"; }
    // The stream above is a temporary, closed at the end of its statement, so the file is complete
    // before this wait begins.
    EXPECT_EQ(bot.wait_exit(30.0), 0) << bot.log();
    EXPECT_FALSE(fs::exists(quit));
    const std::string log = bot.log();
    EXPECT_NE(log.find("смена: ухожу из игры"), std::string::npos) << log;
    EXPECT_NE(log.find("выхожу (0)"), std::string::npos) << log;
}

TEST_F(ServedBots, a_taken_nickname_ends_the_second_bot_with_code_3) {
    BotProcess first, second;
    ASSERT_TRUE(first.start(dir.path / "first", args("Кедр")));
    // The first bot must be in the world before the second starts, or either of them could get the
    // name.
    ASSERT_TRUE(first.wait_for(IN_WORLD, 90.0)) << first.log();
    // A folder of its own keeps the two bots from sharing files, so the name can clash on the
    // server alone.
    ASSERT_TRUE(second.start(dir.path / "second", args("Кедр")));
    EXPECT_EQ(second.wait_exit(60.0), 3) << second.log() << "\n---\n" << server.log();
    const std::string log = second.log();
    EXPECT_NE(log.find("не пустили: "), std::string::npos) << log;
    EXPECT_NE(log.find("ОТЧЁТ: имя «Кедр» занято на сервере"), std::string::npos) << log;
    // The first one plays on.
    EXPECT_FALSE(first.exited());
}

TEST(BotProcess, a_server_killed_under_a_playing_bot_ends_it_with_code_3) {
    TestDir dir;
    // Held by pointer so that the server can be ended in the middle of the test; the fixture's
    // server lives until the test is over.
    auto server = std::make_unique<ServerProcess>();
    ASSERT_TRUE(server->start(dir.path / "server", {"--server", "--world=" + (dir.path / "w.json").string()}));
    BotProcess bot;
    ASSERT_TRUE(bot.start(dir.path / "bot", {"--bot", "--name=Ясень", "--host=127.0.0.1",
                                             "--port=" + std::to_string(server->port)}));
    ASSERT_TRUE(bot.wait_for(IN_WORLD, 90.0)) << bot.log();
    // SIGKILL: no goodbye reaches the bot, only silence.
    server.reset();
    // A refused nickname also ends with code 3, so the log line checked next is what tells a lost
    // connection from a refusal.
    EXPECT_EQ(bot.wait_exit(40.0), 3) << bot.log();
    EXPECT_NE(bot.log().find("связь потеряна: "), std::string::npos) << bot.log();
    EXPECT_NE(bot.log().find("выхожу (3)"), std::string::npos) << bot.log();
}
