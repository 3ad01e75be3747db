// The server's judge of one dig: the block at the cell from its own view
// (chunk cached, a journal of 100 000 edits on top), the fastest fitting tool
// in the asker's kit copy of 30 kinds, and the pace of that account's digs.
// 50 players dig stone at their tools' pace. Goal: under 2 µs a dig.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "engine/files/json_file.h"
#include "world/item_ids.h"
#include "net/dig_judge.h"
#include "net/server_block_view.h"
#include "planet/geom.h"
#include "planet/vox.h"

namespace {

void BM_DigJudge(benchmark::State& state) {
    constexpr int PEERS = 50;
    std::map<int, PlanetEdits> edits;
    for (int k = 0; k < 100000; ++k) edits[0][GridCell{Geom::FACE_NY, 100 + k % 400, 100 + k / 400, 64}] = Vox::STONE;
    ServerBlockView view(1337, edits);
    // Each player's kit copy: 29 kinds of goods and one iron pick.
    std::vector<engine::Json> accounts(PEERS);
    for (int p = 0; p < PEERS; ++p) {
        engine::Json inv = engine::Json::object();
        for (int item = 140; item < 169; ++item) inv[std::to_string(item)] = 1 + p % 7;
        inv[std::to_string(ItemIds::PICK_IRON)] = 1;
        accounts[size_t(p)]["kit"] = engine::Json{{"inv", inv}};
    }
    // The stone under every player's stand, a few layers down: one chunk each.
    std::vector<GridCell> cells(PEERS);
    for (int p = 0; p < PEERS; ++p) {
        GridCell c{Geom::FACE_PX, 1000 + (p % 10) * 16, 1000 + (p / 10) * 16, Geom::GROUND - 8};
        while (view.block(0, c) != Vox::STONE && c.y > 1) --c.y;
        cells[size_t(p)] = c;
    }
    DigJudge judge;
    double t = 0.0;
    int64_t n = 0, refused = 0;
    for (auto _ : state) {
        const int p = int(n % PEERS);
        // Every player digs once in 0.45 s, a little slower than the pick's 0.4 s.
        if (p == 0) t += 0.45;
        const uint8_t here = view.block(0, cells[size_t(p)]);
        const int tool = DigJudge::fastest_held(accounts[size_t(p)], here);
        const std::string why = judge.judge(1000 + p, here, tool, t);
        refused += !why.empty();
        benchmark::DoNotOptimize(why);
        ++n;
    }
    state.counters["refused"] = double(refused);
}

}  // namespace

BENCHMARK(BM_DigJudge);
