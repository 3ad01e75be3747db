// The ore scanner's search: 1331 cells around the hero read from the World's
// loaded chunks, as the scanner in hand does every 0.3 s. Goal: under 30 µs.
#include <chrono>
#include <memory>
#include <thread>

#include <benchmark/benchmark.h>

#include "app/world_parts.h"
#include "engine/scene/scene_tree.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "player/ore_scanner.h"
#include "world/chunk_pipeline.h"
#include "world/followed_body.h"
#include "world/world.h"

namespace {

class Watcher final : public engine::Node, public FollowedBody {
public:
    Watcher() : engine::Node("Player") {}
    glm::dvec3 pos{0.0, 0.0, 3010.0};
    glm::dvec3 followed_position() const override { return pos; }
};

void BM_ScanForOre(benchmark::State& state) {
    engine::SceneTree tree;
    auto scene = std::make_unique<engine::Node>("Game");
    World* world = scene->make_child<World>();
    install_world_parts(*world);
    world->render_distance = 1;
    world->worker_count = 2;
    Watcher* body = scene->make_child<Watcher>();
    tree.set_current_scene(std::move(scene));
    world->set_player(body);
    for (int n = 0; n < 20000; ++n) {
        tree.frame(engine::SceneTree::PHYSICS_DT);
        if (n > 60 && world->pending_count() == 0 && world->pipeline().pending_records() == 0 &&
            world->pipeline().running_count() == 0)
            break;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // The hero stands in the ground with one ore at the edge of the search,
    // so that no nearer find cuts the reads short.
    BlockCell at = Geom::block_at(body->pos);
    at.y = World::GROUND - 8;
    world->set_block_ijy(at.face, at.i + 3, at.j + 4, at.y, Vox::GOLD_ORE);
    const OreScanner::BlockAt read = [world](int f, int i, int j, int y) { return world->get_block_ijy(f, i, j, y); };
    for (auto _ : state) benchmark::DoNotOptimize(OreScanner::scan(at, read));
    state.counters["found"] = OreScanner::scan(at, read).has_value();
    state.SetItemsProcessed(state.iterations() * 1331);
}
BENCHMARK(BM_ScanForOre)->Unit(benchmark::kMicrosecond);

}  // namespace
