// The light budget over a large group, one fence refit with four neighbours,
// and the World's touch test with a planet full of props.
#include <memory>

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>

#include "engine/render/light_3d.h"
#include "engine/scene/scene_tree.h"
#include "world/item_ids.h"
#include "planet/geom.h"
#include "props/lamp_budget.h"
#include "props/placed_prop.h"
#include "props/prop_services.h"
#include "world/block_net.h"
#include "world/followed_body.h"
#include "world/world.h"
#include "world/world_blocks.h"

namespace {

// A followed body fixed at the origin, the same point the lamps of BM_LightBudget spiral around,
// so their distances from it never change between passes.
struct Walker final : engine::Node, FollowedBody {
    Walker() : engine::Node("Player") {}
    glm::dvec3 followed_position() const override { return {0.0, 0.0, 0.0}; }
};

// A client that is online as account 7. No prop built in this file carries that number, so the
// touch test never runs on the player's own props.
struct OnlineNet final : BlockNet {
    bool net_online() const override { return true; }
    bool net_client() const override { return true; }
    bool net_spawn_guarded(const glm::dvec3&) const override { return false; }
    int64_t net_account() const override { return 7; }
    void ask_block(int, int, int, int, int, int) override {}
};

// Offsets count from column 2176 = 136 * 16, the first column of chunk 136 on both axes of face 4.
// A negative offset therefore lands in chunk 135, as two of the fence's neighbours do.
BlockCell cell_at(int di, int dj) { return {4, 2176 + di, 2176 + dj, 64}; }

struct PropWorld {
    engine::SceneTree tree;
    World* world = nullptr;
    PropServices services;
    OnlineNet net;
    // The tree takes ownership of the scene and the scene that of the World; `world` is only a
    // borrowed pointer. Distance and worker count are set before the scene enters the tree.
    PropWorld() {
        auto scene = std::make_unique<engine::Node>("Game");
        auto w = std::make_unique<World>();
        w->render_distance = 1;
        w->worker_count = 1;
        world = w.get();
        scene->add_child(std::move(w));
        tree.set_current_scene(std::move(scene));
    }
    PlacedProp* make(int item, const BlockCell& c) {
        auto* p = world->make_child<PlacedProp>();
        p->services = &services;
        const glm::dvec3 centre = Geom::block_center(c.face, c.i, c.j, c.y);
        // Half a metre from the cell's centre towards the planet's centre, so the prop stands on
        // the cell's floor instead of floating in its middle.
        p->position = centre - glm::normalize(centre) * 0.5;
        p->setup(item);
        p->set_cell(c);
        p->align_to_surface();
        return p;
    }
};

}  // namespace

static void BM_LightBudget(benchmark::State& state) {
    engine::SceneTree tree;
    auto scene = std::make_unique<engine::Node>("Game");
    engine::Node* root = scene.get();
    tree.set_current_scene(std::move(scene));
    root->make_child<Walker>()->add_to_group("player");
    // Lamp k lies 0.12 * k metres out and 0.7 radians further round than the one before: lamp 100
    // at 12 m, lamp 499 at 59.88 m.
    for (int k = 0; k < 500; ++k) {
        auto* l = root->make_child<engine::OmniLight3D>();
        // A spiral out to 60 m: some lit, most not.
        l->position = glm::vec3(float(0.12 * k * std::cos(k * 0.7)), 0.0f, float(0.12 * k * std::sin(k * 0.7)));
        l->add_to_group(LampBudget::LIGHT_GROUP);
    }
    LampBudget budget;
    for (auto _ : state) {
        // Every call is the first of a new frame and past the period: a full pass.
        tree.frame(0.0);
        budget.run_budget(tree, LampBudget::PERIOD);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LightBudget)->Unit(benchmark::kMicrosecond);

static void BM_FenceFit(benchmark::State& state) {
    PropWorld w;
    PlacedProp* mid = w.make(ItemIds::FENCE, cell_at(0, 0));
    // The four cells that share a side with the middle one. They stay put, so each timed fit sees
    // the same neighbours.
    for (const auto& d : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
        w.make(ItemIds::FENCE, cell_at(d.first, d.second));
    // Frames run before the timing starts, to keep what the new props do in their first frames out
    // of the result.
    for (int k = 0; k < 3; ++k) w.tree.frame(1.0 / 60.0);
    for (auto _ : state) {
        mid->fit_fence(false);
        benchmark::DoNotOptimize(mid->fence().arm_set());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FenceFit)->Unit(benchmark::kMicrosecond);

static void BM_MayTouch(benchmark::State& state) {
    PropWorld w;
    w.world->blocks().set_net(&w.net);
    // 200 props in a 40 × 40 m patch, one in ten a safe claiming land.
    for (int k = 0; k < 200; ++k) {
        // Twenty props to a row, 2 cells apart, with rows 4 cells apart: k = 37 goes to offset
        // (34, 4). Safes fall on k = 0, 10, 20 and so on, which puts them in the columns at
        // offsets 0 and 20.
        PlacedProp* p = w.make(k % 10 == 0 ? ItemIds::SAFE : ItemIds::CHEST, cell_at((k % 20) * 2, (k / 20) * 4));
        // Builders run from 100 to 299, each prop with its own.
        p->built_by = 100 + k;
    }
    // Outside the patch: its nearest corner prop is at offset (38, 36), 42 and 44 cells away along
    // the two axes.
    const glm::dvec3 at = Geom::block_center(4, 2176 + 80, 2176 + 80, 65);
    for (auto _ : state) benchmark::DoNotOptimize(w.world->may_touch(at));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MayTouch)->Unit(benchmark::kMicrosecond);
