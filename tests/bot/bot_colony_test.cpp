// The colony flight as the programs run it: a dedicated server and two bot
// processes over real ENet. The server's world holds a launch pad with all
// four stages loaded outside the town; the explorer uses it until its ship
// stands there, boards and calls the crew, the builder walks up the ramp,
// and the ship flies to the colony planet, where the pilot reports the
// colony founded and the builder, carried along by the server as a rider
// of that ship, walks out there.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "app/bot_run.h"
#include "bot/bot_home_file.h"
#include "world/item_ids.h"
#include "items/ship_stages.h"
#include "net/net_rig.h"
#include "net/server_process.h"
#include "bot_process.h"
#include "planet/geom.h"
#include "planet/terrain.h"
#include "sky/planet_table.h"
#include "sky/ship_frame.h"
#include "structures/spawn_town.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int ADMIN_PORT = 24040;
constexpr int64_t PAD_ID = 4242;

// A flat, dry spot of the home planet 60 to 90 m from the town's centre,
// outside the spawn guard: the column above the water whose 7 × 7
// neighbourhood spans the fewest surface layers (at most two).
std::optional<GridCell> pad_spot() {
    Terrain terrain(1);
    terrain.load_planet(PlanetTable::profile_of(0), SpawnTown::TERRA_SEED);
    SpawnTown town;
    town.build();
    terrain.set_town(&town);
    terrain.init_noise();
    const glm::dvec3 centre = Geom::direction(SpawnTown::FACE, SpawnTown::C + 0.5, SpawnTown::C + 0.5);
    std::optional<GridCell> best;
    int best_spread = 3;
    for (int k = 56; k <= 100; ++k)
        for (int side : {0, 1, 2, 3}) {
            const int i = SpawnTown::C + (side == 0 ? k : side == 1 ? -k : 0);
            const int j = SpawnTown::C + (side == 2 ? k : side == 3 ? -k : 0);
            const glm::dvec3 d = Geom::direction(SpawnTown::FACE, i + 0.5, j + 0.5);
            const double metres = glm::length(d - centre) * Geom::layer_radius(64);
            if (metres < 64.0 || metres > 95.0) continue;
            const int y0 = terrain.surface_layer(d);
            if (y0 <= 60) continue;
            int lo = y0, hi = y0;
            for (int di = -3; di <= 3; ++di)
                for (int dj = -3; dj <= 3; ++dj) {
                    const int y = terrain.surface_layer(Geom::direction(SpawnTown::FACE, i + di + 0.5, j + dj + 0.5));
                    lo = std::min(lo, y);
                    hi = std::max(hi, y);
                }
            if (hi - lo < best_spread) {
                best_spread = hi - lo;
                best = GridCell{SpawnTown::FACE, i, j, y0 + 1};
            }
        }
    return best;
}

// The server's world: the pad as a prop row of nobody's with its stages loaded.
void write_world(const fs::path& file, const GridCell& cell) {
    const glm::dvec3 up = Geom::direction(cell.face, cell.i + 0.5, cell.j + 0.5);
    const glm::dvec3 pos = up * Geom::layer_radius(cell.y);
    const glm::dmat3 b = ShipFrame::upright(up);
    engine::Json row = engine::Json::array();
    row.push_back(ItemIds::LAUNCH_PAD);
    for (int k = 0; k < 3; ++k) row.push_back(pos[k]);
    for (int k = 0; k < 3; ++k) row.push_back(b[0][k]);
    for (int k = 0; k < 3; ++k) row.push_back(b[1][k]);
    for (int k = 0; k < 3; ++k) row.push_back(0.0);
    for (int v : {cell.face, cell.i, cell.j, cell.y}) row.push_back(v);
    for (int v : {-1, 0, 0, 0}) row.push_back(v);
    row.push_back(0);
    engine::Json bio = engine::Json::object();
    for (const ShipStage& s : ShipStages::stages())
        for (const ItemCount& c : s.need_list()) {
            const std::string key = std::to_string(c.item);
            bio[key] = (bio.contains(key) ? bio[key].get<int>() : 0) + c.count;
        }
    // Sunrise over the town: the crew boards by day only, and the trip from
    // waking to the landing takes most of a day's light.
    engine::Json doc = {{"time", 0.01},
                        {"props", {{"0", {{std::to_string(PAD_ID), row}}}}},
                        {"bio", {{"0", {{std::to_string(PAD_ID), bio}}}}}};
    std::ofstream(file) << doc.dump();
}

}  // namespace

TEST(BotColony, an_explorer_and_a_builder_fly_the_rocket_to_the_colony) {
#if defined(__SANITIZE_ADDRESS__)
    // Timed for the release program: sanitized bots run several times
    // slower. The same bot code runs in process under the sanitizers.
    GTEST_SKIP() << "a timed run of whole bot programs";
#endif
    const std::optional<GridCell> spot = pad_spot();
    ASSERT_TRUE(spot) << "no flat dry spot near the town";
    // The server and both bots (children of this process) play on a clock
    // twice as fast as the wall's; the bots draw twice the frames a second,
    // so every frame is as long in game time as at 30 a second.
    ::setenv("LUMIVARDEN_TEST_CLOCK", "2", 1);
    TestDir dir;
    write_world(dir.path / "w.json", *spot);
    ServerProcess server;
    server.admin_port = ADMIN_PORT;
    ASSERT_TRUE(server.start(dir.path / "server", {"--server", "--world=" + (dir.path / "w.json").string()}))
        << server.log();
    auto args = [&](const std::string& nick, const std::string& role) {
        return std::vector<std::string>{"--bot", "--name=" + nick, "--role=" + role, "--host=127.0.0.1",
                                        "--port=" + std::to_string(server.port), "--fps=60", "--no-voice",
                                        "--no-forum"};
    };
    // Both built their houses long ago: the rocket is their work now.
    const struct {
        const char* nick;
        const char* role;
        int di;
    } homes[] = {{"Сокол", "explorer", -24}, {"Тайга", "builder", 24}};
    fs::create_directories(dir.path / "bots");
    for (const auto& h : homes) {
        BotHomeRecord rec;
        rec.key = "127.0.0.1/0";
        rec.role = h.role;
        rec.site = GridCell{spot->face, spot->i + h.di, spot->j, spot->y};
        rec.done = true;
        ASSERT_TRUE(BotHomeFile::write(BotHomeFile::path(dir.path / "bots", h.nick), rec));
    }
    // One user folder: the bots read each other's records there.
    BotProcess pilot, crew;
    ASSERT_TRUE(pilot.start(dir.path / "bots", args("Сокол", "explorer")));
    ASSERT_TRUE(crew.start(dir.path / "bots", args("Тайга", "builder")));
    // Every line of both bots as it appears, with the seconds since the
    // start: a slow or failed run shows which leg took the time.
    const Clock::time_point t0 = Clock::now();
    size_t seen[2] = {0, 0};
    auto trace = [&] {
        BotProcess* who[2] = {&pilot, &crew};
        for (int k = 0; k < 2; ++k) {
            const std::string log = who[k]->log();
            size_t at = seen[k];
            for (size_t nl; (nl = log.find('\n', at)) != std::string::npos; at = nl + 1) {
                std::printf("[%4.0f s] %s\n", std::chrono::duration<double>(Clock::now() - t0).count(),
                            log.substr(at, nl - at).c_str());
            }
            seen[k] = at;
        }
        std::fflush(stdout);
    };
    auto server_tail = [&] {
        const std::string l = server.log();
        return l.substr(l.size() > 6000 ? l.size() - 6000 : 0);
    };
    auto wait = [&](BotProcess& who, const std::string& text, double seconds) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            const bool found = who.wait_for(text, 1.0);
            trace();
            if (found) return true;
            if (Clock::now() > end || who.exited()) return false;
        }
    };
    ASSERT_TRUE(wait(pilot, "ОТЧЁТ: ракета собрана и стоит на старте!", 420.0)) << server_tail();
    ASSERT_TRUE(wait(pilot, "ОТЧЁТ: сел в кресло пилота", 180.0)) << server_tail();
    const bool landed = wait(pilot, "ОТЧЁТ: сели на Сильва! Колония основана", 600.0);
    // The builder rode along, standing in the ship the whole way.
    const bool crew_landed = wait(crew, "ОТЧЁТ: прилетели на Сильва", 60.0);
    const std::string plog = pilot.log(), clog = crew.log();
    EXPECT_TRUE(landed) << server_tail();
    EXPECT_TRUE(crew_landed) << server_tail();
    const size_t boarded = clog.find("в ракете, жду взлёта");
    const size_t arrived = clog.find("ОТЧЁТ: прилетели на Сильва");
    EXPECT_NE(clog.find("я на планете Сильва - начинаю здесь с нуля"), std::string::npos);
    if (boarded != std::string::npos && arrived != std::string::npos) {
        EXPECT_EQ(clog.substr(boarded, arrived - boarded).find("ОТЧЁТ: погиб"), std::string::npos)
            << "the builder died on the way";
    }
    EXPECT_NE(plog.find("ОТЧЁТ: ракета собрана и стоит на старте!"), std::string::npos);
    EXPECT_NE(plog.find("ОТЧЁТ: взлетаю! Курс - Сильва"), std::string::npos);
    EXPECT_NE(clog.find("в ракете, жду взлёта"), std::string::npos);
    pilot.stop();
    crew.stop();
    server.stop();
}
