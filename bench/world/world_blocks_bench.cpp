// Block reads and writes through the World, claim tests among placed props,
// and far-object hiding over many watched objects.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>

#include "app/world_parts.h"
#include "engine/scene/scene_tree.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "props/placed_prop.h"
#include "sky/planet_table.h"
#include "world/block_net.h"
#include "world/chunk.h"
#include "world/chunk_pipeline.h"
#include "world/world.h"
#include "world/world_blocks.h"
#include "world/world_far_objects.h"

namespace {

struct OnlineNet final : BlockNet {
    bool net_online() const override { return true; }
    bool net_client() const override { return true; }
    bool net_spawn_guarded(const glm::dvec3&) const override { return false; }
    int64_t net_account() const override { return 1; }
    void ask_block(int, int, int, int, int, int) override {}
};

// A World in a scene tree with a 5 x 5 square of flat chunks around (4, 100, 100).
struct BenchWorld {
    engine::SceneTree tree;
    World* world = nullptr;
    BenchWorld() {
        auto scene = std::make_unique<engine::Node>("Game");
        auto w = std::make_unique<World>();
        install_world_parts(*w);  // every part, as in the game
        world = static_cast<World*>(scene->add_child(std::move(w)));
        tree.set_current_scene(std::move(scene));
        world->load_planet(PlanetTable::profile_of(0));
        ChunkPipeline& p = world->pipeline();
        for (int cj = 98; cj <= 102; ++cj)
            for (int ci = 98; ci <= 102; ++ci) {
                const ChunkKey k{4, ci, cj};
                p.get_or_create(k);
                GenResult r{k, std::vector<uint8_t>(Geom::CHUNK_CELLS, Vox::STONE), 0, 127};
                p.push_result_for_test(std::move(r));
            }
        p.reap();
        p.apply_some();
    }
};

void BM_GetBlock(benchmark::State& state) {
    BenchWorld b;
    const World& w = *b.world;
    int i = 1570, j = 1570, y = 10, sum = 0;
    for (auto _ : state) {
        sum += w.get_block_ijy(4, i, j, y);
        // Walk the 5 x 5 chunks so reads are not all one cache line.
        i = i == 1649 ? 1570 : i + 1;
        y = (y + 37) & 127;
        if (i == 1570) j = j == 1649 ? 1570 : j + 1;
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetBlock);

void BM_SetBlockWithDirtyMarking(benchmark::State& state) {
    BenchWorld b;
    World& w = *b.world;
    // A chunk corner: every write marks three chunks.
    const int i = 100 * 16, j = 100 * 16 + 15;
    int blk = Vox::AIR;
    for (auto _ : state) {
        benchmark::DoNotOptimize(w.set_block_ijy(4, i, j, 64, blk));
        blk = blk == Vox::AIR ? Vox::PLANKS : Vox::AIR;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetBlockWithDirtyMarking);

// 200 placed props around the point, `safes` of them safes of other players,
// none claiming the point: the worst case walks every claim.
void BM_MayTouchAmongProps(benchmark::State& state) {
    BenchWorld b;
    World& w = *b.world;
    OnlineNet net;
    w.blocks().set_net(&net);
    const int safes = int(state.range(0));
    const glm::dvec3 at = Geom::block_center(4, 1600, 1600, 64);
    const auto axes = Geom::grid_axes(4, 1600.5, 1600.5);
    for (int n = 0; n < 200; ++n) {
        auto* p = w.make_child<PlacedProp>();
        p->position = at + axes[0] * (30.0 + n * 0.5) + axes[1] * double(n % 7);
        p->basis = glm::dmat3(axes[0], axes[2], axes[1]);
        p->built_by = 2 + n;
        p->setup(n < safes ? ItemIds::SAFE : ItemIds::DINING_TABLE);
    }
    for (auto _ : state) benchmark::DoNotOptimize(w.may_touch(at));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MayTouchAmongProps)->Arg(20)->Arg(200);

// 5000 watched objects at 60 frames a second.
struct Watched final : engine::Node, WorldObject {
    Watched() : engine::Node("DropItem") {}
    glm::dvec3 pos{0.0};
    bool shown = false;
    std::string_view object_kind() const override { return "DropItem"; }
    glm::dvec3 object_position() const override { return pos; }
    bool object_shown() const override { return shown; }
    void set_object_shown(bool on) override { shown = on; }
};

void BM_FarObjectHiding5000(benchmark::State& state) {
    BenchWorld b;
    World& w = *b.world;
    for (int n = 0; n < 5000; ++n) {
        auto* o = w.make_child<Watched>();
        o->pos = Geom::block_center(4, 1570 + n % 80, 1570 + (n / 80) % 80, 70);
        w.far_objects().consider(o);
    }
    for (auto _ : state) w.far_objects().update(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FarObjectHiding5000)->Unit(benchmark::kMicrosecond);

}  // namespace
