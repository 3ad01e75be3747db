// The shared world's costs on the server. Goals: the touch test with 20k
// props of which 500 safes under 20 us, and with 6000 safes heaped on one
// claim under 20 us for its owner and for anyone else; a world file of 1M edits, 20k props
// and 1000 accounts written under 300 ms and read under 1.5 s.
#include <benchmark/benchmark.h>

#include <filesystem>

#include <glm/geometric.hpp>

#include "engine/core/rng.h"
#include "world/item_ids.h"
#include "net/net.h"
#include "net/world_file.h"
#include "planet/geom.h"

namespace {

engine::Json prop_row(int item, const glm::dvec3& at, int64_t builder) {
    const glm::dvec3 up = glm::normalize(at);
    const glm::dvec3 east = glm::normalize(glm::cross(glm::dvec3(0, 1, 0), up));
    return engine::Json::array({item, at.x, at.y, at.z, east.x, east.y, east.z, up.x, up.y, up.z, 0, 0, 0, -1, 0, 0,
                                0, -1, 0, 0, 0, builder});
}

// Props spread over a few square kilometres of one face.
glm::dvec3 spot(engine::Rng& rng) {
    return Geom::block_center(Geom::FACE_PX, int(rng.randi_range(500, 1500)), int(rng.randi_range(500, 1500)), 64);
}

void fill_props(ServerWorld& w, int props, int safes) {
    engine::Rng rng(7);
    for (int k = 0; k < props; ++k) {
        const bool safe = k < safes;
        w.props[0][100000 + k] = prop_row(safe ? ItemIds::SAFE : ItemIds::CHEST, spot(rng), safe ? 1 + k % 900 : 0);
    }
}

void BM_TouchDenial(benchmark::State& state) {
    Net net;
    fill_props(net.world, 20000, 500);
    net.claims.rebuild(net.world.props);
    Net::PeerEntry me;
    me.acc = 5000;
    net.peers[2] = me;
    engine::Rng rng(11);
    std::vector<glm::dvec3> points;
    for (int k = 0; k < 1024; ++k) points.push_back(spot(rng));
    size_t k = 0, refused = 0;
    for (auto _ : state) {
        const glm::dvec3& p = points[k++ & 1023];
        net.peers[2].pos = glm::vec3(p);
        const std::string why = net.touch_denial(2, 0, p);
        refused += !why.empty();
        benchmark::DoNotOptimize(why);
    }
    state.counters["refused_share"] = double(refused) / double(std::max<size_t>(k, 1));
}
BENCHMARK(BM_TouchDenial)->Unit(benchmark::kMicrosecond);

// 6000 safes of one account inside one 50 m square, probed within 40 m of
// its centre: by the owner (Arg 0), to whom no point is closed, and by
// another player (Arg 1).
void BM_TouchDenialHeapedSafes(benchmark::State& state) {
    Net net;
    engine::Rng rng(17);
    const GridCell home{Geom::FACE_PX, 1000, 1000, 64};
    auto near = [&](double spread) {
        return Geom::block_center(home.face, int(home.i + rng.randf_range(-spread, spread)),
                                  int(home.j + rng.randf_range(-spread, spread)), 64 + int(rng.randi_range(0, 6)));
    };
    for (int k = 0; k < 6000; ++k) net.world.props[0][200000 + k] = prop_row(ItemIds::SAFE, near(25.0), 77);
    net.claims.rebuild(net.world.props);
    Net::PeerEntry me;
    me.acc = state.range(0) == 0 ? 77 : 5000;
    net.peers[2] = me;
    std::vector<glm::dvec3> points;
    for (int k = 0; k < 1024; ++k) points.push_back(near(40.0));
    size_t k = 0;
    for (auto _ : state) {
        const glm::dvec3& p = points[k++ & 1023];
        net.peers[2].pos = glm::vec3(p);
        benchmark::DoNotOptimize(net.touch_denial(2, 0, p));
    }
}
BENCHMARK(BM_TouchDenialHeapedSafes)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Filing the same 6000 heaped safes into the index, as a world load does;
// one safe stored or removed costs a 6000th of it.
void BM_ClaimsRebuildHeapedSafes(benchmark::State& state) {
    ServerWorld w;
    engine::Rng rng(17);
    for (int k = 0; k < 6000; ++k)
        w.props[0][200000 + k] = prop_row(ItemIds::SAFE,
                                          Geom::block_center(Geom::FACE_PX, int(1000 + rng.randf_range(-25, 25)),
                                                             int(1000 + rng.randf_range(-25, 25)), 64),
                                          77);
    for (auto _ : state) {
        ServerClaims claims;
        claims.rebuild(w.props);
        benchmark::DoNotOptimize(claims.size());
    }
}
BENCHMARK(BM_ClaimsRebuildHeapedSafes)->Unit(benchmark::kMillisecond);

ServerWorld big_world() {
    ServerWorld w;
    w.seed = 1337;
    engine::Rng rng(3);
    for (int k = 0; k < 1000000; ++k) {
        const GridCell c{int(rng.randi_range(0, 5)), int(rng.randi_range(0, Geom::COLS - 1)),
                         int(rng.randi_range(0, Geom::COLS - 1)), int(rng.randi_range(1, 127))};
        w.edits[k % 3][c] = uint8_t(rng.randi_range(0, 42));
    }
    fill_props(w, 20000, 500);
    for (int a = 1; a <= 1000; ++a) {
        engine::Json kit = {{"inv", {{"145", 20}, {"150", 3}, {"163", 1}}}, {"hp", 18.5}, {"food", 12.0},
                            {"pins", engine::Json::array({145, 150, -1, -1, -1, -1, -1, -1, -1})},
                            {"tech", engine::Json::array({145, 150, 163})}};
        w.accounts.records[a] = {{"key", "s1$0011223344556677$" + std::string(64, 'a')},
                                 {"nick", "игрок" + std::to_string(a)}, {"kit", kit}, {"gain", 12.0}};
    }
    w.accounts.highest = 1000;
    return w;
}

void BM_WorldSave(benchmark::State& state) {
    const ServerWorld w = big_world();
    const auto file = std::filesystem::temp_directory_path() / "lv_bench_world_save.json";
    for (auto _ : state) benchmark::DoNotOptimize(WorldFile::save(file, w));
    state.counters["file_MB"] = double(std::filesystem::file_size(file)) / 1e6;
    std::filesystem::remove(file);
}
BENCHMARK(BM_WorldSave)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WorldLoad(benchmark::State& state) {
    const auto file = std::filesystem::temp_directory_path() / "lv_bench_world_load.json";
    WorldFile::save(file, big_world());
    size_t edits = 0;
    for (auto _ : state) {
        ServerWorld back;
        WorldFile::read(file, back);
        edits = back.edit_count();
        benchmark::DoNotOptimize(back);
    }
    state.counters["edits"] = double(edits);
    state.counters["file_MB"] = double(std::filesystem::file_size(file)) / 1e6;
    std::filesystem::remove(file);
}
BENCHMARK(BM_WorldLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
