// The join stream when a full server restarts: 50 peers stream a world of
// 100k block edits and 20k props (500 of them safes, sent at once) while
// they walk, and every 300 ticks all 50 join again. The joins themselves
// (starting each stream, cutting the first packets) are timed with the rest.
// Goal: a server tick of the stream (packets cut, looked up and encoded for
// the wire) under 2 ms at the 99th percentile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/rng.h"
#include "engine/net/net_codec.h"
#include "world/item_ids.h"
#include "net/join_stream.h"
#include "planet/geom.h"

namespace {

constexpr int PEERS = 50;
constexpr int REJOIN = 300;

void BM_JoinStreamTick(benchmark::State& state) {
    ServerWorld world;
    const glm::dvec3 spawn = Geom::block_center(Geom::FACE_PZ, Geom::COLS / 2, Geom::COLS / 2, 70);
    const BlockCell at = Geom::block_at(spawn);
    auto& edits = world.edits[0];
    for (int k = 0; k < 100000; ++k) {
        // A fifth near the landing point, the rest spread over the planet.
        if (k % 5 == 0)
            edits[GridCell{at.face, at.i - 90 + (k / 5) % 180, at.j - 90 + (k / 900) % 180, 60 + k % 7}] = 3;
        else
            edits[GridCell{k % 6, (k * 37) % Geom::COLS, (k * 91) % Geom::COLS, 50 + k % 20}] = 4;
    }
    engine::Rng rng(3);
    for (int k = 0; k < 20000; ++k) {
        const int item = k < 500 ? ItemIds::SAFE : ItemIds::CHEST;
        const glm::dvec3 p = Geom::block_center(at.face, at.i + int(rng.randi_range(-800, 800)),
                                                at.j + int(rng.randi_range(-800, 800)), 65);
        engine::Json row = engine::Json::array({item, p.x, p.y, p.z});
        for (int f = 4; f < 22; ++f) row.push_back(0);
        world.props[0][1000 + k] = row;
    }
    std::map<int, JoinStream::PeerPlace> places;
    engine::NetBytes wire;
    size_t bytes = 0;
    double clock = 0.0;
    JoinStream stream(
        world,
        [&](int, std::string_view, engine::NetArgs a) {
            wire.clear();
            engine::NetCodec::encode_args(a, wire);
            bytes += wire.size();
        },
        [&](int peer) -> std::optional<JoinStream::PeerPlace> { return places.at(peer); }, {},
        [&] { return clock; });
    std::vector<double> ticks;
    int64_t n = 0;
    for (auto _ : state) {
        // Each peer walks a circle of its own about the landing point.
        clock += 1.0 / 15.0;
        for (int p = 2; p < 2 + PEERS; ++p) {
            const double a = clock * 0.05 + p;
            const BlockCell c{at.face, at.i + int(std::cos(a) * 400.0), at.j + int(std::sin(a) * 400.0), 66};
            places[p] = {true, Geom::block_center(c.face, c.i, c.j, c.y), 0};
        }
        const auto t0 = std::chrono::steady_clock::now();
        if (n++ % REJOIN == 0)
            for (int p = 2; p < 2 + PEERS; ++p) stream.start(p, -1);
        stream.tick();
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(took);
        ticks.push_back(took);
    }
    std::sort(ticks.begin(), ticks.end());
    auto q = [&](double f) { return ticks.empty() ? 0.0 : ticks[size_t(f * double(ticks.size() - 1))] * 1e3; };
    state.counters["p50_ms"] = q(0.5);
    state.counters["p99_ms"] = q(0.99);
    state.counters["max_ms"] = q(1.0);
    state.counters["bytes_per_tick"] = benchmark::Counter(double(bytes) / double(std::max<int64_t>(n, 1)));
}

}  // namespace

BENCHMARK(BM_JoinStreamTick)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1500);
