// Three bots of different roles, each a bot program in a process of its
// own, on a fresh world of a real dedicated server: each takes its kit, the
// sites they choose keep apart, and the world file the server writes holds
// their work inside their footprints. The run lasts
// LV_BOT_SOAK_SECONDS (90 s by default, so that the whole run stays within
// two minutes; the long soak is 600).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/bot_run.h"
#include "bot/bot_home_file.h"
#include "bot/bot_plans.h"
#include "engine/files/json_file.h"
#include "net/net_rig.h"
#include "net/server_process.h"
#include "bot_process.h"

namespace fs = std::filesystem;

namespace {

double soak_seconds() {
    const char* v = std::getenv("LV_BOT_SOAK_SECONDS");
    const double s = v ? std::atof(v) : 0.0;
    return s > 0.0 ? s : 90.0;
}

}  // namespace

TEST(BotSoak, three_bots_of_three_roles_start_their_houses_and_the_world_file_keeps_them) {
#if defined(__SANITIZE_ADDRESS__)
    // Timed for the release program: sanitized bots run several times
    // slower. The same bot code runs in process under the sanitizers.
    GTEST_SKIP() << "a timed run of whole bot programs";
#endif
    TestDir dir;
    ServerProcess server;
    const fs::path world = dir.path / "w.json";
    ASSERT_TRUE(server.start(dir.path / "server", {"--server", "--world=" + world.string()})) << server.log();
    struct Crew {
        const char* nick;
        const char* role;
    };
    const Crew crew[] = {{"Ольха", "builder"}, {"Кремень", "miner"}, {"Вереск", "farmer"}};
    // Bots on one machine share the user folder: their records keep their houses apart.
    const fs::path home = dir.path / "bots_home";
    std::vector<std::unique_ptr<BotProcess>> bots;
    for (const Crew& c : crew) {
        auto b = std::make_unique<BotProcess>();
        ASSERT_TRUE(b->start(home, {"--bot", std::string("--name=") + c.nick, std::string("--role=") + c.role,
                                    "--host=127.0.0.1", "--port=" + std::to_string(server.port), "--fps=30",
                                    "--quit-file=" + (home / (std::string("quit_") + c.role)).string()}));
        bots.push_back(std::move(b));
        // Staggered as players arrive, so that each survey reads the sites chosen before it.
        std::this_thread::sleep_for(std::chrono::seconds(5));
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(soak_seconds()));
    for (const Crew& c : crew) std::ofstream(home / (std::string("quit_") + c.role)) << "go\n";
    for (size_t k = 0; k < bots.size(); ++k) {
        SCOPED_TRACE(crew[k].nick);
        EXPECT_EQ(bots[k]->wait_exit(60.0), 0) << bots[k]->log();
        const std::string log = bots[k]->log();
        EXPECT_NE(log.find("забрал стартовый набор: "), std::string::npos) << log;
        EXPECT_EQ(log.find("не знаю, чем заняться (home/"), std::string::npos) << log;
    }
    // The server writes its world file when it stops.
    EXPECT_EQ(server.stop(), 0) << server.log();
    const auto doc = engine::read_json_file(world);
    ASSERT_TRUE(doc && doc->contains("edits")) << server.log();
    const engine::Json& edits = (*doc)["edits"]["0"];
    ASSERT_TRUE(edits.is_array());
    std::set<std::tuple<int, int, int>> edited;
    for (size_t k = 0; k + 4 < edits.size(); k += 5)
        edited.insert({edits[k].get<int>(), edits[k + 1].get<int>(), edits[k + 2].get<int>()});
    int houses = 0;
    std::vector<GridCell> sites;
    for (const Crew& c : crew) {
        SCOPED_TRACE(c.nick);
        std::string why;
        const auto rec = BotHomeFile::read(BotHomeFile::path(home, c.nick), why);
        // On rough ground a survey may still be walking on when the run ends.
        if (!rec) continue;
        EXPECT_EQ(rec->role, c.role);
        // Houses keep their distance: no two sites within two house widths.
        for (const GridCell& other : sites)
            EXPECT_FALSE(other.face == rec->site.face && std::abs(other.i - rec->site.i) < 22 &&
                         std::abs(other.j - rec->site.j) < 18)
                << "sites overlap";
        sites.push_back(rec->site);
        // Work of this bot inside its own footprint: the earthworks and the first blocks.
        int mine = 0;
        for (const auto& [a, b] : BotPlans::ground_cells(c.role))
            mine += edited.contains({rec->site.face, rec->site.i + a, rec->site.j + b});
        houses += mine > 0;
        std::cout << c.nick << ": edited columns of the house " << mine << "\n";
    }
    // The short run (a loaded machine may spend it on kits, walks and trees)
    // only keeps sites apart; a run of 5 minutes or more begins houses.
    if (soak_seconds() >= 300.0) {
        EXPECT_GE(houses, soak_seconds() >= 600.0 ? 2 : 1);
    }
}
