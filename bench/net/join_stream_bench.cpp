// The join stream when a full server restarts: 50 peers stream a world of
// 100k block edits at once. Goal: one server tick of the stream (packets
// looked up and encoded for the wire) under 2 ms.
#include <benchmark/benchmark.h>

#include "engine/net/net_codec.h"
#include "net/join_stream.h"
#include "planet/geom.h"

namespace {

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
    std::map<int, JoinStream::PeerPlace> places;
    for (int p = 2; p < 52; ++p) places[p] = {true, spawn, 0};
    engine::NetBytes wire;
    size_t bytes = 0;
    JoinStream stream(
        world,
        [&](int, std::string_view, engine::NetArgs a) {
            wire.clear();
            engine::NetCodec::encode_args(a, wire);
            bytes += wire.size();
        },
        [&](int peer) -> std::optional<JoinStream::PeerPlace> { return places.at(peer); }, {}, [] { return 0.0; });
    auto restart = [&] {
        for (int p = 2; p < 52; ++p) stream.start(p, -1);
        stream.tick();  // the first tick cuts each peer's packet list
    };
    restart();
    int64_t ticks = 0;
    for (auto _ : state) {
        if (!stream.streaming(2)) {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
        stream.tick();
        ++ticks;
    }
    state.counters["bytes_per_tick"] = benchmark::Counter(double(bytes) / double(ticks + 1));
}

}  // namespace

BENCHMARK(BM_JoinStreamTick)->Unit(benchmark::kMicrosecond);
