// The orphan leaf search when one of two trees with overlapping crowns is
// felled: both waves, the lone clumps and the sort, over cells read from a
// dense grid as the World reads its chunks.
#include <vector>

#include <benchmark/benchmark.h>

#include "planet/tree_rules.h"
#include "planet/vox.h"

namespace {

constexpr int SIDE = 40, LAYERS = 128, I0 = 1000, J0 = 1000;

struct Grid {
    std::vector<uint8_t> cells = std::vector<uint8_t>(size_t(SIDE) * SIDE * LAYERS, 0);
    uint8_t& at(int i, int j, int y) { return cells[(size_t(i - I0) * SIDE + size_t(j - J0)) * LAYERS + size_t(y)]; }
    int get(int i, int j, int y) const {
        if (i < I0 || j < J0 || i >= I0 + SIDE || j >= J0 + SIDE || y < 0 || y >= LAYERS) return 0;
        return cells[(size_t(i - I0) * SIDE + size_t(j - J0)) * LAYERS + size_t(y)];
    }
};

void BM_OrphanLeaves(benchmark::State& state) {
    Grid g;
    // Two spruces 5 columns apart, trunks of 8, crowns of radius 4 over 6 layers.
    for (const int ti : {1015, 1020})
        for (int y = 61; y <= 74; ++y) {
            if (y < 69) g.at(ti, 1020, y) = Vox::SPRUCE_LOG;
            if (y < 67) continue;
            for (int di = -4; di <= 4; ++di)
                for (int dj = -4; dj <= 4; ++dj)
                    if (di * di + dj * dj <= 16 && g.at(ti + di, 1020 + dj, y) == 0)
                        g.at(ti + di, 1020 + dj, y) = Vox::SPRUCE_LEAVES;
        }
    std::vector<BlockCell> gone;
    for (int y = 61; y <= 68; ++y) {
        g.at(1015, 1020, y) = 0;
        gone.push_back({4, 1015, 1020, y});
    }
    const TreeRules::Reader read = [&g](int, int i, int j, int y) { return g.get(i, j, y); };
    size_t orphans = 0;
    for (auto _ : state) {
        const auto out = TreeRules::orphan_leaves(read, 4, 1015, 1020, gone);
        orphans = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["orphans"] = double(orphans);
}
BENCHMARK(BM_OrphanLeaves)->Unit(benchmark::kMicrosecond);

}  // namespace
