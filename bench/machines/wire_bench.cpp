// BM_WireRebuild: the tile looks of a field of floor wires laid as
// serpentine chains, with devices at their ends.
#include <benchmark/benchmark.h>

#include <glm/geometric.hpp>

#include "world/item_ids.h"
#include "machines/wire_net.h"

namespace {

void field(int count, std::vector<WireTile>& tiles, std::vector<WireDevice>& devices) {
    const glm::dvec3 origin = glm::normalize(glm::dvec3(0.3, 1.0, 0.2)) * 3000.0;
    const WireFrame f = WireNet::frame(origin, glm::dvec3(0.0));
    const int row = 30;
    for (int k = 0; k < count; ++k) {
        const int r = k / row, c = r % 2 == 0 ? k % row : row - 1 - k % row;
        // Every other row is a chain; the rows between hold a turn at one end.
        tiles.push_back({origin + f.x * double(c) + f.z * double(2 * r), glm::dvec3(0.0)});
        if (c == row - 1 || c == 0)
            tiles.push_back({origin + f.x * double(c) + f.z * double(2 * r + 1), glm::dvec3(0.0)});
        if (k % 50 == 0) {
            WireDevice d;
            d.kind = ItemIds::SOLAR_PANEL;
            d.position = d.anchor = origin + f.x * double(c) + f.z * (double(2 * r) - 1.0);
            devices.push_back(d);
        }
    }
    tiles.resize(size_t(count));
}

void BM_WireRebuild(benchmark::State& state) {
    std::vector<WireTile> tiles;
    std::vector<WireDevice> devices;
    field(int(state.range(0)), tiles, devices);
    for (auto _ : state) benchmark::DoNotOptimize(WireNet::rebuild(tiles, devices));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WireRebuild)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
