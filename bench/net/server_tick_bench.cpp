// The dedicated server's tick with 50 players on the loopback transport, in
// a world of Args block edits and props (the first 500 props safes): every
// player walks and sends its state 15 times a second, a few dig, and while
// it is measured a player leaves and a fresh one joins every two seconds, so
// join streams (edits, props) run beside the walking. The Peers world packs
// its edits on one face about 128 to a chunk and its players walk circles;
// the Walkers world spreads them over the whole planet at most 8 to a chunk
// and its players walk straight on across it on the natural ground.
// Goal at 500k edits and 20k props: the tick's p99 under 5 ms, and the
// server under 120 MB resident with 50 players (rss_world_mb is the server
// with its world before anyone joins; rss_mb adds the 50 loopback clients).
// One iteration is one server frame that ran a tick; the time is the
// server's frame alone, the clients' frames are not measured.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "engine/net/loopback_transport.h"
#include "engine/scene/scene_tree.h"
#include "world/item_ids.h"
#include "net/net.h"
#include "net/world_file.h"
#include "planet/geom.h"
#include "planet/terrain.h"
#include "sky/planet_table.h"
#include "temp_dir.h"

namespace {

constexpr int PEERS = 50;
constexpr double FRAME = 1.0 / 60.0;

struct Endpoint {
    engine::SceneTree tree;
    Net* net = nullptr;
};

struct TickRig {
    TempDir temp{"lv_tick_bench"};
    const std::filesystem::path& dir = temp.path();
    engine::LoopbackHub hub;
    double t = 0.0;
    int addresses = 0;
    Endpoint server;
    std::vector<std::unique_ptr<Endpoint>> clients;
    Net::Config config(const std::string& who, std::vector<std::string> args = {}) {
        Net::Config c;
        c.args = std::move(args);
        c.clock = [this] { return t; };
        c.unix_clock = [this] { return 1.7e9 + t; };
        c.listen = [this](int) -> std::unique_ptr<engine::NetTransport> { return hub.listen(); };
        // Each player from an address of its own, as on a real server.
        const int a = addresses++;
        c.connect = [this, a](const std::string&, int) -> std::unique_ptr<engine::NetTransport> {
            return hub.connect("10.0." + std::to_string(a / 250) + "." + std::to_string(a % 250));
        };
        c.user_dir = dir / who;
        std::filesystem::create_directories(c.user_dir);
        return c;
    }
    void clients_frame() {
        for (auto& c : clients) c->tree.frame(FRAME);
    }
};

engine::Json prop_row(int item, const glm::dvec3& at, int64_t builder) {
    const glm::dvec3 up = glm::normalize(at);
    const glm::dvec3 east = glm::normalize(glm::cross(glm::dvec3(0, 1, 0), up));
    return engine::Json::array({item, at.x, at.y, at.z, east.x, east.y, east.z, up.x, up.y, up.z, 0, 0, 0, -1, 0, 0,
                                0, -1, 0, 0, 0, builder});
}

// Resident memory of this process, in MB.
double rss_mb() {
    std::ifstream f("/proc/self/statm");
    long pages = 0, resident = 0;
    f >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void fill_world(ServerWorld& w, int props, int edits) {
    engine::Rng rng(7);
    for (int k = 0; k < props; ++k) {
        const bool safe = k < 500;
        const glm::dvec3 at = Geom::block_center(Geom::FACE_PX, int(rng.randi_range(500, 1500)),
                                                 int(rng.randi_range(500, 1500)), 64);
        w.props[0][100000 + k] = prop_row(safe ? ItemIds::SAFE : ItemIds::CHEST, at, safe ? 1 + k % 900 : 0);
    }
    w.edits[0].reserve(size_t(edits));
    for (int k = 0; k < edits; ++k)
        w.edits[0][GridCell{Geom::FACE_PX, int(rng.randi_range(500, 1500)), int(rng.randi_range(500, 1500)),
                            int(rng.randi_range(40, 80))}] = uint8_t(k % 2 ? 0 : 1);
}

// A world built up all over the planet: edits on every face in random
// chunks, never more than 8 to a chunk, so a join stream's far pass meets a
// new chunk every few cells; props on every face too.
void fill_spread_world(ServerWorld& w, int props, int edits) {
    engine::Rng rng(13);
    for (int k = 0; k < props; ++k) {
        const bool safe = k < 500;
        const glm::dvec3 at = Geom::block_center(int(rng.randi_range(0, Geom::FACES - 1)),
                                                 int(rng.randi_range(0, Geom::COLS - 1)),
                                                 int(rng.randi_range(0, Geom::COLS - 1)), 64);
        w.props[0][100000 + k] = prop_row(safe ? ItemIds::SAFE : ItemIds::CHEST, at, safe ? 1 + k % 900 : 0);
    }
    constexpr int PER_CHUNK = 8;
    std::vector<uint8_t> filled(size_t(Geom::FACES) * Geom::CHUNKS_PER_SIDE * Geom::CHUNKS_PER_SIDE, 0);
    PlanetEdits& table = w.edits[0];
    table.reserve(size_t(edits));
    for (int k = 0; int(table.size()) < edits; ++k) {
        const GridCell c{int(rng.randi_range(0, Geom::FACES - 1)), int(rng.randi_range(0, Geom::COLS - 1)),
                         int(rng.randi_range(0, Geom::COLS - 1)), int(rng.randi_range(40, 80))};
        uint8_t& n = filled[(size_t(c.face) * Geom::CHUNKS_PER_SIDE + size_t(c.i / Geom::CHUNK)) *
                                Geom::CHUNKS_PER_SIDE +
                            size_t(c.j / Geom::CHUNK)];
        if (n >= PER_CHUNK || table.contains(EditKey(c))) continue;
        ++n;
        table[c] = uint8_t(k % 2 ? 0 : 1);
    }
}

// Where a player stands (feet on the ground) and looks at a moment.
struct Stance {
    glm::dvec3 pos;
    glm::dvec3 fwd;
};

// Ten groups of five players, each group walking in a circle of its own.
class CircleWalk {
public:
    Stance at(int k, double t) const {
        const double a = t * 0.3 + double(k) * 0.7;
        const GridCell c{Geom::FACE_PX, 800 + (k / 5) * 40 + int(std::cos(a) * 12.0), 1000 + int(std::sin(a) * 12.0),
                         64};
        return {Geom::block_center(c.face, c.i, c.j, c.y + 1), glm::dvec3(0, 0, -1)};
    }
};

// Players walking straight on across the planet at 4 m/s, each from a start
// and in a heading of its own, their feet on the natural ground the world's
// seed makes: pushes a server that judges steps against its blocks accepts.
class PlanetWalk {
public:
    static constexpr double SPEED = 4.0;  // m/s, a brisk walk
    explicit PlanetWalk(int64_t seed) : _terrain(1) {
        _terrain.load_planet(PlanetTable::profile_of(0), seed);
        engine::Rng rng(29);
        for (int k = 0; k < PEERS; ++k) {
            const glm::dvec3 start = Geom::direction(k % Geom::FACES, rng.randf_range(300.0, Geom::COLS - 300.0),
                                                     rng.randf_range(300.0, Geom::COLS - 300.0));
            const glm::dvec3 side = glm::normalize(glm::cross(start, glm::dvec3(0.3, 1.0, 0.2)));
            const double turn = rng.randf_range(0.0, 6.283185307179586);
            const glm::dvec3 ahead = std::cos(turn) * side + std::sin(turn) * glm::cross(start, side);
            _walkers.push_back({start, glm::normalize(ahead)});
        }
    }
    Stance at(int k, double t) {
        const Walker& w = _walkers[size_t(k)];
        // Along the great circle through the start in the heading.
        const double a = SPEED * t / Geom::RADIUS;
        const glm::dvec3 dir = glm::normalize(std::cos(a) * w.start + std::sin(a) * w.ahead);
        const glm::dvec3 fwd = glm::normalize(-std::sin(a) * w.start + std::cos(a) * w.ahead);
        return {dir * Geom::layer_radius(_terrain.surface_layer(dir) + 1), fwd};
    }

private:
    struct Walker {
        glm::dvec3 start, ahead;
    };
    Terrain _terrain;
    std::vector<Walker> _walkers;
};

// save_every_ticks > 0 runs an autosave inside every that many measured
// ticks (the server's own is once a minute, too rare for a percentile to see).
template <class Fill, class Walk>
void run_server_tick(benchmark::State& state, int save_every_ticks, Fill fill, Walk& walk) {
    TickRig rig;
    rig.server.net = static_cast<Net*>(rig.server.tree.root()->add_child(std::make_unique<Net>(
        rig.config("server", {"--server", "--world=" + (rig.dir / "world.json").string()}))));
    fill(rig.server.net->world, int(state.range(0)), int(state.range(1)));
    rig.server.net->claims.rebuild(rig.server.net->world.props);
    rig.server.tree.frame(FRAME);
    // The server with its world, before any player: the clients' own
    // memory (each holds what it is sent until a World would take it) is
    // in the process figure beside the server's.
    const double world_mb = rss_mb();
    int joined = 0;
    auto arrive = [&](size_t slot) {
        auto c = std::make_unique<Endpoint>();
        const std::string who = engine::strf("p%d", joined++);
        c->net = static_cast<Net*>(c->tree.root()->add_child(std::make_unique<Net>(rig.config(who))));
        c->net->join("127.0.0.1", Net::PORT, engine::strf("Игрок%d", joined));
        if (slot < rig.clients.size()) {
            rig.clients[slot]->net->leave();
            rig.clients[slot] = std::move(c);
        } else {
            rig.clients.push_back(std::move(c));
        }
    };
    for (int k = 0; k < PEERS; ++k) arrive(size_t(k));
    // The longest the autosave itself took on its tick (snapshot and hand-off).
    double save_max = 0.0;
    auto step = [&]() -> double {
        rig.t += FRAME;
        const int frame = int(std::lround(rig.t / FRAME));
        for (int k = 0; k < PEERS; ++k) {
            Net& n = *rig.clients[size_t(k)]->net;
            if (frame % 4 == k % 4) {
                const Stance s = walk.at(k, rig.t);
                n.send(1, "push", {engine::NetValue(glm::vec3(s.pos)), engine::NetValue(glm::vec3(s.fwd)),
                                   engine::NetValue(glm::vec3(glm::normalize(s.pos))), engine::NetValue(1),
                                   engine::NetValue(-1), engine::NetValue(0)});
            }
            if (frame % 30 == k % 30) {
                const BlockCell c = Geom::block_at(walk.at(k, rig.t).pos);
                n.send(1, "ask_block", {engine::NetValue(0), engine::NetValue(c.face), engine::NetValue(c.i),
                                        engine::NetValue(c.j), engine::NetValue(c.y), engine::NetValue(0)});
            }
        }
        rig.clients_frame();
        const int64_t ticks = rig.server.net->server_ticks();
        const auto t0 = std::chrono::steady_clock::now();
        rig.server.tree.frame(FRAME);
        const bool ticked = rig.server.net->server_ticks() != ticks;
        if (ticked && save_every_ticks > 0 && rig.server.net->server_ticks() % save_every_ticks == 0) {
            const auto s0 = std::chrono::steady_clock::now();
            rig.server.net->save().mark_dirty();
            rig.server.net->save().autosave();
            save_max = std::max(save_max, std::chrono::duration<double>(std::chrono::steady_clock::now() - s0).count());
        }
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        return ticked ? took : -1.0;
    };
    // Logins and the first part of every join stream before measuring.
    for (int f = 0; f < 600; ++f) step();
    std::vector<double> ticks;
    int frames = 0;
    for (auto _ : state) {
        double took = -1.0;
        while (took < 0.0) {
            if (++frames % 120 == 0) arrive(size_t(frames / 120) % PEERS);
            took = step();
        }
        state.SetIterationTime(took);
        ticks.push_back(took);
    }
    std::sort(ticks.begin(), ticks.end());
    auto at = [&](double q) { return ticks.empty() ? 0.0 : ticks[size_t(q * double(ticks.size() - 1))] * 1e3; };
    state.counters["p50_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = at(1.0);
    state.counters["peers"] = double(rig.server.net->peers.size());
    state.counters["joins"] = double(joined);
    state.counters["rss_mb"] = rss_mb();
    state.counters["rss_world_mb"] = world_mb;
    if (save_every_ticks > 0) state.counters["save_max_ms"] = save_max * 1e3;
    rig.server.net->save().collect_save(true);
}

void BM_ServerTick50Peers(benchmark::State& state) {
    CircleWalk walk;
    run_server_tick(state, 0, fill_world, walk);
}
BENCHMARK(BM_ServerTick50Peers)
    ->Args({500, 100000})
    ->Args({20000, 500000})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(900);

// The same with an autosave every 60 ticks: its snapshot is taken on the
// tick, its write runs on a worker. save_max_ms is the longest the autosave
// call itself took on its tick; the ticks while a write runs are in p99.
void BM_ServerTick50PeersSaving(benchmark::State& state) {
    CircleWalk walk;
    run_server_tick(state, 60, fill_world, walk);
}
BENCHMARK(BM_ServerTick50PeersSaving)->Args({20000, 500000})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(900);

// Fifty players walking across a planet built up all over (edits at most 8
// to a chunk): each join stream's far pass crosses tens of thousands of
// chunks. Goal: p99 under 5 ms, as above.
void BM_ServerTick50Walkers(benchmark::State& state) {
    PlanetWalk walk(Net::DEFAULT_SEED);
    run_server_tick(state, 0, fill_spread_world, walk);
}
BENCHMARK(BM_ServerTick50Walkers)->Args({20000, 500000})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(900);

}  // namespace

namespace {

// The smaller tables of a long-running server beside its props: a thousand
// accounts with kits, contents in one chest in four, door and machine states,
// plants, saplings, lamps, graves and pager threads.
void fill_tables(ServerWorld& w, int props) {
    engine::Rng rng(11);
    for (int64_t acc = 1; acc <= 1000; ++acc) {
        engine::Json inv = engine::Json::object();
        for (int k = 0; k < 30; ++k) inv[std::to_string(100 + rng.randi_range(0, 150))] = rng.randi_range(1, 64);
        w.accounts.records[acc] = engine::Json{{"key", "0123456789abcdef0123456789abcdef"},
                                               {"nick", "Игрок" + std::to_string(acc)},
                                               {"kit", {{"inv", inv}, {"hp", 20}, {"food", 18}}},
                                               {"gain", 12.5}};
    }
    w.accounts.highest = 1000;
    for (int k = 0; k < props; k += 4)
        for (int item = 0; item < 4; ++item)
            w.bio[0][100000 + k][100 + rng.randi_range(0, 150)] = rng.randi_range(1, 64);
    for (int k = 1; k < props; k += 10) w.pstate[0][100000 + k]["door"] = 1;
    for (int k = 0; k < props / 4; ++k) w.plants[0][200000 + k] = std::vector<double>(10, double(k));
    for (int k = 0; k < props / 20; ++k) w.saplings[0][300000 + k] = SaplingRow{0, k, k, 64, 1.7e9, 600.0};
    for (int k = 0; k < props / 40; ++k) w.lamps[0][400000 + k] = glm::dvec3(k, 0, 3000);
    for (int k = 0; k < 50; ++k) w.corpses[0][500000 + k] = CorpseRecord{};
    for (int k = 0; k < 200; ++k)
        w.mail[std::to_string(k) + ":" + std::to_string(k + 1)] = std::vector<MailRow>(10, MailRow{k, "привет", 1.7e9});
}

// What the autosave takes on the tick: the copy of the world its worker
// writes. The worker frees the copy, so freeing it is not timed. Args:
// props, edits, and whether the smaller tables are filled too.
void BM_AutosaveSnapshot(benchmark::State& state) {
    ServerWorld w;
    fill_world(w, int(state.range(0)), int(state.range(1)));
    if (state.range(2)) fill_tables(w, int(state.range(0)));
    for (auto _ : state) {
        auto copy = WorldFile::snapshot(w);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        copy.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AutosaveSnapshot)
    ->Args({20000, 500000, 0})
    ->Args({20000, 500000, 1})
    ->Args({20000, 0, 0})
    ->Args({0, 500000, 0})
    ->Unit(benchmark::kMillisecond);

// The snapshot and what the ticks change while its write runs: 300 block
// edits, 60 props placed, replaced or taken, 40 kits and 40 chests touched
// (fifty busy players for a few seconds, longer than a write takes). A change
// made while the writer still holds the copy first copies the page or block
// it touches, so this is the autosave's whole cost to the ticks. The third
// argument 0 lets go of the copy before the changes: the same changes with
// nothing to copy, for comparison.
void BM_AutosaveSnapshotThenChanges(benchmark::State& state) {
    ServerWorld w;
    fill_world(w, int(state.range(0)), int(state.range(1)));
    fill_tables(w, int(state.range(0)));
    engine::Rng rng(5);
    for (auto _ : state) {
        auto copy = WorldFile::snapshot(w);
        if (!state.range(2)) copy.reset();
        for (int k = 0; k < 300; ++k)
            w.edits[0][GridCell{Geom::FACE_PX, int(rng.randi_range(500, 1500)), int(rng.randi_range(500, 1500)),
                                int(rng.randi_range(40, 80))}] = uint8_t(k % 3);
        for (int k = 0; k < 60; ++k) {
            const int64_t id = 100000 + rng.randi_range(0, state.range(0) + 100);
            if (k % 3 == 2)
                w.props[0].erase(id);
            else
                w.props[0][id] = prop_row(ItemIds::CHEST, glm::dvec3(double(k), 0.0, 3000.0), 0);
        }
        for (int k = 0; k < 40; ++k) {
            if (engine::Json* rec = w.accounts.find(rng.randi_range(1, 1000))) (*rec)["kit"]["hp"] = k;
            w.bio[0][100000 + 4 * rng.randi_range(0, state.range(0) / 4)][101] = k;
        }
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        copy.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AutosaveSnapshotThenChanges)
    ->Args({20000, 500000, 1})
    ->Args({20000, 500000, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
