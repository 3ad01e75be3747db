// The bot's planning work per call: a worst path search (the whole
// expansion budget spent on an unreachable goal), a 40 m walk, and the
// worst aim (every face and point tried, none found).
#include <benchmark/benchmark.h>

#include <glm/geometric.hpp>

#include <vector>

#include "bot/block_grid.h"
#include "bot/bot_house.h"
#include "bot/bot_path.h"
#include "bot/bot_plans.h"
#include "bot/bot_scan.h"
#include "bot/site_fell.h"
#include "bot/walk_ahead.h"
#include "planet/tree_rules.h"

namespace {

constexpr int F = 0, I = 2000, J = 2000, Y = 64;

glm::dvec3 at(int i, int j, int y) { return Geom::block_center(F, i, j, y); }

// Blocks held as a chunk holds them, one byte a cell in a dense array over
// a square of columns (air outside it), read as the World reads its chunks.
struct DenseGrid {
    static constexpr int HALF = 80, SIDE = 2 * HALF + 1;
    std::vector<uint8_t> cells = std::vector<uint8_t>(size_t(SIDE) * SIDE * Geom::LAYERS, Vox::AIR);
    uint8_t* at(int i, int j) { return &cells[(size_t(i - I + HALF) * SIDE + size_t(j - J + HALF)) * Geom::LAYERS]; }
    void column(int f, int i, int j, int top) {
        (void)f;
        uint8_t* c = at(i, j);
        for (int y = 0; y < Geom::LAYERS; ++y) c[y] = y <= top ? Vox::STONE : Vox::AIR;
    }
    int get(int f, int i, int j, int y) const {
        const int a = i - I + HALF, b = j - J + HALF;
        if (f != F || unsigned(a) >= unsigned(SIDE) || unsigned(b) >= unsigned(SIDE) || unsigned(y) >= 128u) return 0;
        return cells[(size_t(a) * SIDE + size_t(b)) * Geom::LAYERS + size_t(y)];
    }
    auto reader() const {
        return [this](int f, int i, int j, int y) { return get(f, i, j, y); };
    }
};

// Rolling ground: a step every few columns, so steps up and drops are tried.
DenseGrid rolling() {
    DenseGrid g;
    for (int di = -DenseGrid::HALF; di <= DenseGrid::HALF; ++di)
        for (int dj = -DenseGrid::HALF; dj <= DenseGrid::HALF; ++dj)
            g.column(F, I + di, J + dj, 63 + ((di / 5 + dj / 7) % 3 + 3) % 3 - 1);
    return g;
}

void BM_BotPathWorst(benchmark::State& state) {
    DenseGrid g = rolling();
    // The goal stands inside a ring of walls: nothing reaches it.
    const int gi = I + 40;
    for (int d = -3; d <= 3; ++d) {
        g.column(F, gi + d, J - 3, 70);
        g.column(F, gi + d, J + 3, 70);
        g.column(F, gi - 3, J + d, 70);
        g.column(F, gi + 3, J + d, 70);
    }
    BotPath path(g.reader());
    const glm::dvec3 from = at(I, J, 64), to = at(gi, J, 64);
    for (auto _ : state) benchmark::DoNotOptimize(path.find(from, to));
    state.counters["expanded"] = path.last_expanded();
}
BENCHMARK(BM_BotPathWorst)->Unit(benchmark::kMillisecond);



void BM_BotPath40m(benchmark::State& state) {
    DenseGrid g = rolling();
    BotPath path(g.reader());
    const glm::dvec3 from = at(I, J, 64);
    const glm::dvec3 to = at(I + 40, J + 3, 64);
    for (auto _ : state) benchmark::DoNotOptimize(path.find(from, to));
    state.counters["expanded"] = path.last_expanded();
}
BENCHMARK(BM_BotPath40m)->Unit(benchmark::kMicrosecond);

// One look ahead along a walk across the grid over open ground: every one
// of the next waypoints is tried, the longest line first to pass. A walk
// looks four times a second.
void BM_WalkAhead(benchmark::State& state) {
    DenseGrid g;
    for (int di = -DenseGrid::HALF; di <= DenseGrid::HALF; ++di)
        for (int dj = -DenseGrid::HALF; dj <= DenseGrid::HALF; ++dj) g.column(F, I + di, J + dj, 63);
    BotPath path(g.reader());
    const glm::dvec3 from = at(I, J, 64);
    const std::vector<glm::dvec3> way = path.find(from, at(I + 30, J + 30, 64));
    const glm::dvec3 body = from + glm::normalize(from) * 0.4;
    for (auto _ : state) benchmark::DoNotOptimize(WalkAhead::farthest(path, body, way, 0, way.size() - 1));
}
BENCHMARK(BM_WalkAhead)->Unit(benchmark::kMicrosecond);

void BM_SitePlan(benchmark::State& state) {
    // A big house on level ground: a 12 × 10 footprint with a yard of two
    // rows around it, every column checked and passed.
    DenseGrid g;
    for (int di = -DenseGrid::HALF; di <= DenseGrid::HALF; ++di)
        for (int dj = -DenseGrid::HALF; dj <= DenseGrid::HALF; ++dj) g.column(F, I + di, J + dj, 63);
    SiteBlueprint plan;
    plan.big = true;
    plan.height = 7;
    plan.w = 12;
    plan.d = 10;
    for (int a = -2; a < 14; ++a)
        for (int b = -2; b < 12; ++b) plan.ground.push_back({a, b});
    plan.strict = {{5, -1}, {6, -1}};
    const auto read = g.reader();
    const GridCell site{F, I, J, 64};
    for (auto _ : state) benchmark::DoNotOptimize(BotHouse::site_plan(read, {}, plan, site));
    state.counters["columns"] = double(plan.ground.size());
}
BENCHMARK(BM_SitePlan)->Unit(benchmark::kMicrosecond);

void BM_AimPlace(benchmark::State& state) {
    // The worst case: a cell in reach with solid neighbours on every side
    // but none whose face the eye can hit (a cavity behind a wall).
    BlockGrid g;
    const GridCell t{F, I + 3, J, Y + 1};
    for (int y = Y; y <= Y + 3; ++y)
        for (int di = 2; di <= 4; ++di)
            for (int dj = -1; dj <= 1; ++dj) g.set(F, I + di, J + dj, y, Vox::STONE);
    g.set(F, I + 3, J, Y + 1, Vox::AIR);
    const auto read = g.reader();
    const glm::dvec3 eye = BotHouse::floor_point({F, I, J, Y}) + glm::normalize(at(I, J, Y)) * 1.62;
    for (auto _ : state) benchmark::DoNotOptimize(BotHouse::aim_place(read, eye, t, 6.0));
}
BENCHMARK(BM_AimPlace)->Unit(benchmark::kMicrosecond);

}  // namespace

// The tree search at its widest (radius 54 after three misses): one frame's
// four rows through the middle of the disc, where they are longest, over
// ground whose columns are scanned across all 22 layers.
void BM_TreeScanFrame(benchmark::State& state) {
    static const DenseGrid g = rolling();
    const GridCell base{F, I, J, 64};
    std::vector<GridCell> found;
    const auto keep = [](const GridCell& t) { return BotScan::is_tree(g.reader(), t); };
    for (auto _ : state) {
        found.clear();
        BotScan::tree_rows(g.reader(), base, 54, -2, BotScan::TREE_ROWS, keep, found);
        benchmark::DoNotOptimize(found.data());
    }
}
BENCHMARK(BM_TreeScanFrame)->Unit(benchmark::kMicrosecond);

// Choosing among twelve trunks when none can be struck, so every stand and
// every aim of every trunk is tried.
void BM_PickTree(benchmark::State& state) {
    static DenseGrid g = [] {
        DenseGrid d = rolling();
        for (int di = -40; di <= 40; ++di)
            for (int dj = -40; dj <= 40; ++dj) d.column(F, I + di, J + dj, 63);
        return d;
    }();
    std::vector<GridCell> trunks;
    for (int k = 0; k < 12; ++k) {
        const int i = I - 30 + 5 * k, j = J + (k % 3) * 6;
        for (int y = 64; y <= 68; ++y) g.at(i, j)[y] = Vox::LOG;
        // A stone collar over the ring round the trunk: the base's sides are
        // open, but every line from a standing cell two columns off meets
        // the collar, so each aim tries every face and point in vain.
        for (int di = -1; di <= 1; ++di)
            for (int dj = -1; dj <= 1; ++dj)
                if (di || dj)
                    for (int y = 65; y <= 70; ++y) g.at(i + di, j + dj)[y] = Vox::STONE;
        trunks.push_back({F, i, j, 64});
    }
    const glm::dvec3 me = at(I, J, 64);
    const auto free_stand = [](const GridCell& c) {
        return BotHouse::stand(g.reader(), c);
    };
    for (auto _ : state) {
        auto pick = BotScan::pick_tree(g.reader(), trunks, me, 1.62, 6.0, free_stand);
        if (pick) state.SkipWithError("a trunk could be struck: not the worst case");
        benchmark::DoNotOptimize(pick);
    }
}
BENCHMARK(BM_PickTree)->Unit(benchmark::kMillisecond);

// One frame of the sand search: three rows through the middle of the disc
// of radius 40, each column read across its 18 layers (no sand anywhere,
// so every column is read to its ground).
void BM_SandScanFrame(benchmark::State& state) {
    static const DenseGrid g = rolling();
    const GridCell base{F, I, J, 64};
    std::vector<GridCell> found;
    for (auto _ : state) {
        found.clear();
        BotScan::sand_rows(g.reader(), base, -1, BotScan::SAND_ROWS, found);
        benchmark::DoNotOptimize(found.data());
    }
}
BENCHMARK(BM_SandScanFrame)->Unit(benchmark::kMicrosecond);

// One frame of a survey pass by a wood: ten columns, each a log house's
// site in among grown trees with their full crowns, judged for the trees
// its cut fells (the leaves each felled crown leaves, a few rounds of trunks
// beside it). Trees six columns apart pass; four apart every site keeps too
// many leaves and is refused only after every round, the worst case.
void BM_SiteFellFrame(benchmark::State& state) {
    const int spacing = int(state.range(0));
    DenseGrid g;
    for (int di = -DenseGrid::HALF; di <= DenseGrid::HALF; ++di)
        for (int dj = -DenseGrid::HALF; dj <= DenseGrid::HALF; ++dj) {
            g.column(F, I + di, J + dj, 63);
            g.at(I + di, J + dj)[63] = Vox::GRASS;
        }
    for (int di = -30; di <= 30; di += spacing)
        for (int dj = -30; dj <= 30; dj += spacing)
            for (const auto& [c, id] : TreeRules::tree_cells(g.reader(), F, I + di + 1, J + dj + 1, 64, 1337))
                g.at(c.i, c.j)[c.y] = uint8_t(id);
    const SiteBlueprint plan = BotPlans::site_blueprint("friend");
    const auto read = g.reader();
    int64_t passed = 0;
    for (auto _ : state)
        for (int k = 0; k < 10; ++k) {
            const auto earth = SiteFell::plan(read, {}, plan, {F, I - 8 + k, J - 6, 64}, {}, 16.0, 0);
            passed += earth.has_value();
            benchmark::DoNotOptimize(earth);
        }
    state.counters["passed"] = double(passed) / double(state.iterations());
}
BENCHMARK(BM_SiteFellFrame)->Arg(6)->Arg(4)->Unit(benchmark::kMicrosecond);
