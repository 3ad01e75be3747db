// BM_GridPass: one controller's pass over a field of panels, batteries,
// wires and consumers inside 48 m. Three sizes at one density: the time
// grows with the number of props, not with its square.
#include <benchmark/benchmark.h>

#include <cmath>

#include "world/item_ids.h"
#include "machines/power_grid.h"

namespace {

// A grid of rows: every fifth prop a wire, the rest panels, batteries,
// stoves, lamps and a few switches, laid on a plane around the controller.
GridInput field(int count) {
    GridInput in;
    in.controller = {0.0, 3000.0, 0.0};
    in.controller_anchor = in.controller;
    in.has_sky = true;
    in.sun_height = 0.5;
    in.day_length = 1800.0;
    in.stored_charge = 100.0;
    const int kinds[] = {ItemIds::SOLAR_PANEL, ItemIds::BATTERY, ItemIds::STOVE, ItemIds::ELECTRIC_LAMP,
                         ItemIds::COPPER_WIRE, ItemIds::SOCKET, ItemIds::WIND_TURBINE, ItemIds::JUNCTION};
    const int side = int(std::ceil(std::sqrt(double(count))));
    const double step = std::min(1.1, 60.0 / side);
    for (int k = 0; k < count; ++k) {
        GridDevice d;
        d.kind = (k % 37 == 0) ? ItemIds::POWER_SWITCH : kinds[k % 8];
        d.position = in.controller + glm::dvec3((k % side - side / 2) * step, 0.0, (k / side - side / 2) * step);
        d.anchor = d.position;
        in.devices.push_back(d);
    }
    return in;
}

void BM_GridPass(benchmark::State& state) {
    const GridInput in = field(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(PowerGrid::pass(in));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GridPass)->Arg(200)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
