// The server's look-up of the props standing by a cell, asked for each
// solid block a player sets: a built-up base of 5000 props (doors, beds,
// chests, 200 safes) packed over 70 by 70 columns, so the cells asked
// about sit in chunks crowded with rows, the costly case for the index.
// Goal: a look-up well under 20 microseconds.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "engine/core/rng.h"
#include "net/join_stream.h"
#include "planet/geom.h"
#include "world/item_ids.h"
#include "world/prop_footprint.h"

namespace {

void BM_PropsNearACell(benchmark::State& state) {
    ServerWorld world;
    const BlockCell at = Geom::block_at(Geom::block_center(Geom::FACE_PZ, Geom::COLS / 2, Geom::COLS / 2, 70));
    engine::Rng rng(5);
    const int kinds[] = {ItemIds::DOOR, ItemIds::BED, ItemIds::CHEST};
    for (int k = 0; k < 5000; ++k) {
        const int item = k < 200 ? ItemIds::SAFE : kinds[k % 3];
        const BlockCell c{at.face, at.i + int(rng.randi_range(-35, 35)), at.j + int(rng.randi_range(-35, 35)),
                          66 + int(rng.randi_range(0, 8))};
        const glm::dvec3 p = Geom::block_center(c.face, c.i, c.j, c.y);
        engine::Json row = engine::Json::array({item, p.x, p.y, p.z});
        for (int f = 4; f < 13; ++f) row.push_back(0);
        for (const int v : {c.face, c.i, c.j, c.y}) row.push_back(v);
        for (int f = 17; f < 22; ++f) row.push_back(0);
        world.props[0][1000 + k] = row;
    }
    JoinStream stream(
        world, [](int, std::string_view, engine::NetArgs) {}, [](int) { return std::nullopt; }, {}, [] { return 0.0; });
    size_t found = 0;
    int64_t n = 0;
    for (auto _ : state) {
        const BlockCell c{at.face, at.i + int(n % 71) - 35, at.j + int(n / 71 % 71) - 35, 66 + int(n % 9)};
        ++n;
        found += stream.props_near(0, Geom::block_center(c.face, c.i, c.j, c.y), PropFootprint::NEAR).size();
    }
    state.counters["props_per_look"] = double(found) / double(std::max<int64_t>(n, 1));
}

}  // namespace

BENCHMARK(BM_PropsNearACell)->Unit(benchmark::kMicrosecond);
