// BM_JobStep: one frame of the job step of 100 furnaces with running jobs.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/scene/scene_tree.h"
#include "items/items.h"
#include "machines/job_station.h"
#include "machines/machine_context.h"
#include "machines/machine_kinds.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "props/placed_prop.h"
#include "props/prop_services.h"
#include "world/world.h"

namespace {

void BM_JobStep(benchmark::State& state) {
    engine::SceneTree tree;
    auto scene = std::make_unique<engine::Node>("Game");
    auto w = std::make_unique<World>();
    w->render_distance = 1;
    w->worker_count = 1;
    World* world = w.get();
    scene->add_child(std::move(w));
    tree.set_current_scene(std::move(scene));
    PropServices services;
    MachineContext ctx;
    // The factory keeps a reference to ctx, and each prop holds a pointer to services, so both
    // locals have to outlive the props.
    services.make_machine = [&ctx](PlacedProp& p) { return MachineKinds::make(p, ctx); };
    std::vector<std::pair<PlacedProp*, JobStation*>> stations;
    for (int k = 0; k < int(state.range(0)); ++k) {
        auto* p = world->make_child<PlacedProp>();
        p->services = &services;
        // Ten furnaces to a row, two cells apart both ways: k = 37 lands on 2176 + 14 = 2190 and
        // 2176 + 6 = 2182.
        p->position = Geom::block_center(4, 2176 + 2 * (k % 10), 2176 + 2 * (k / 10), 64);
        p->setup(Vox::FURNACE);
        p->align_to_surface();
        for (int j = 0; j < 3; ++j) p->start_smelt(Items::IRON_INGOT, 1, 1e9);
        stations.emplace_back(p, p->machine_as<JobStation>());
    }
    for (auto _ : state)
        for (auto& [p, s] : stations) s->job_step(*p, 1.0 / 60.0);
    // Counts furnace steps, not frames: with Arg 100, 1000 iterations make 100,000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // tree is declared first, so it is destroyed after services and ctx. Swapping the scene here
    // takes the furnaces out while both still exist.
    tree.set_current_scene(std::make_unique<engine::Node>("Empty"));
}
BENCHMARK(BM_JobStep)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
