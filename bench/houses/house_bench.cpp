// House life's costs: the house test of a chest in a hall big enough that the
// fill stops at its cap, the walking path at its worst (every one of the 6000
// cells closed) and inside a house, and the server's house and driver passes
// over a full world.
#include <benchmark/benchmark.h>

#include <map>

#include "engine/net/remote_calls.h"
#include "houses/house_grid.h"
#include "houses/house_net.h"
#include "planet/geom.h"
#include "planet/vox.h"

namespace hg = house_grid;

namespace {

constexpr int F = Geom::FACE_PZ, I0 = 2000, J0 = 2000, Y = 65;

// Stone up to layer Y - 1, air above, plus what is set: a flat array over a
// 200 x 200 column window so reads cost what a loaded chunk's do.
struct Field {
    static constexpr int N = 200, LO = I0 - 100, LAYERS = 8;
    std::vector<uint8_t> cells = std::vector<uint8_t>(size_t(N) * N * LAYERS, Vox::AIR);
    int at(int i, int j, int y) const {
        if (y < Y) return Vox::STONE;
        const int di = i - LO, dj = j - LO, dy = y - Y;
        if (di < 0 || dj < 0 || di >= N || dj >= N || dy >= LAYERS) return Vox::AIR;
        return cells[(size_t(di) * N + size_t(dj)) * LAYERS + size_t(dy)];
    }
    void put(int di, int dj, int y, int b) {
        cells[(size_t(I0 + di - LO) * N + size_t(J0 + dj - LO)) * LAYERS + size_t(y - Y)] = uint8_t(b);
    }
    hg::Blocks reader() const {
        return [this](int, int i, int j, int y) { return at(i, j, y); };
    }
    void room(int w, int h) {
        for (int di = -1; di <= w; ++di)
            for (int dj = -1; dj <= h; ++dj) {
                const bool edge = di < 0 || dj < 0 || di >= w || dj >= h;
                put(di, dj, Y, edge ? Vox::STONE : Vox::AIR);
                put(di, dj, Y + 1, edge ? Vox::STONE : Vox::AIR);
                put(di, dj, Y + 2, Vox::PLANKS);
            }
    }
};

BlockCell at(int di, int dj, int y = Y) { return {F, I0 + di, J0 + dj, y}; }

void BM_HouseTest(benchmark::State& state) {
    Field f;
    f.room(13, 13);
    const hg::Blocks blocks = f.reader();
    size_t cells = 0;
    for (auto _ : state) {
        const std::optional<hg::HouseShape> s = hg::analyze(blocks, at(6, 6));
        cells = s ? s->list.size() : 0;
        benchmark::DoNotOptimize(cells);
    }
    state.counters["cells"] = double(cells);
}
BENCHMARK(BM_HouseTest)->Unit(benchmark::kMicrosecond);

void BM_WalkPath(benchmark::State& state) {
    Field f;
    const bool worst = state.range(0) == 1;
    glm::dvec3 from, to;
    if (worst) {
        // The goal sits in a sealed box 40 columns off: the search closes all
        // it may before it gives up.
        for (int di = 39; di <= 41; ++di)
            for (int dj = -1; dj <= 1; ++dj)
                if (di != 40 || dj != 0) f.put(di, dj, Y, Vox::STONE), f.put(di, dj, Y + 1, Vox::STONE), f.put(di, dj, Y + 2, Vox::STONE);
        from = hg::floor_point(at(0, 0));
        to = hg::floor_point(at(40, 0));
    } else {
        f.room(5, 5);
        from = hg::floor_point(at(0, 0));
        to = hg::floor_point(at(4, 4));
    }
    const hg::Blocks blocks = f.reader();
    const hg::PropBlocks none = [](const BlockCell&) { return false; };
    size_t points = 0;
    for (auto _ : state) {
        points = hg::walk_path(blocks, none, from, to).size();
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = double(points);
}
BENCHMARK(BM_WalkPath)->Arg(0)->Arg(1)->ArgName("worst")->Unit(benchmark::kMicrosecond);

// The network node as the passes read it: 50 peers, 6000 chest rows.
struct FakeHost final : HouseNetHost {
    engine::RemoteCalls calls;
    std::vector<Peer> roster;
    std::map<std::pair<int, int64_t>, std::map<int64_t, int64_t>> bios;
    std::map<int64_t, ChestRow> chests;
    double days = 100.0;

    engine::RemoteCalls& rpc() override { return calls; }
    bool is_server() const override { return true; }
    bool is_online_client() const override { return false; }
    bool connected() const override { return true; }
    bool admit(bool) override { return true; }
    std::vector<Peer> peers() const override { return roster; }
    std::optional<ChestRow> chest_row(int, int64_t id) const override {
        auto it = chests.find(id);
        return it == chests.end() ? std::nullopt : std::optional<ChestRow>(it->second);
    }
    bool is_town_prop(int64_t) const override { return false; }
    bool may_open_chest(int, int, int64_t) const override { return true; }
    std::map<int64_t, int64_t>& bio_of(int planet, int64_t id) override { return bios[{planet, id}]; }
    void chest_changed(int, int64_t) override {}
    void put_drop(int, int64_t, int, int, const glm::dvec3&) override {}
    void mark_dirty() override {}
    bool in_spawn_guard(const glm::dvec3&) const override { return false; }
    double game_days() const override { return days; }
    double seconds() const override { return 0.0; }
};

void BM_HouseServerPass(benchmark::State& state) {
    FakeHost host;
    HouseNet net;
    net.net = &host;
    for (int k = 0; k < 6000; ++k) {
        const glm::dvec3 p = Geom::direction(F, I0 + (k % 80) * 20, J0 + (k / 80) * 20) * Geom::layer_radius(Y);
        host.chests[k + 1] = {p, 0};
        HouseNet::House h;
        h.pos = p;
        h.found = 99.9;  // most houses wait out their quiet time
        h.cands = {{F, I0, J0, Y, 0}};
        if (k % 10 == 0) {  // every tenth is infested, its next theft not yet due
            h.start = 99.0;
            h.next = 1e9;
            h.burrows = h.cands;
        }
        net.houses[0][k + 1] = h;
    }
    for (int k = 0; k < 72; ++k) {
        HouseNet::Cat c;
        c.pos = net.houses[0][k * 80 + 1].pos;
        c.tamed = k % 2 == 0;
        c.acc = 1000 + k % 50;
        c.house = c.tamed ? k * 80 + 1 : 0;
        net.cats[0][k + 1] = c;
    }
    for (int k = 0; k < 50; ++k) {
        host.roster.push_back({k + 2, 1000 + k, "p", net.houses[0][k * 97 + 1].pos, 0});
        net.greet(k + 2, 0);
    }
    for (auto _ : state) {
        net.house_pass();
        net.driver_pass();
    }
}
BENCHMARK(BM_HouseServerPass)->Unit(benchmark::kMillisecond);

}  // namespace
