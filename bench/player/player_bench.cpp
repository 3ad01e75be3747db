// One physics step and one frame of the hero walking on planet 0, headless,
// with the 9 chunks around it loaded, meshed and colliding.
#include <chrono>
#include <memory>
#include <thread>

#include <benchmark/benchmark.h>

#include "app/world_parts.h"
#include "engine/input/input.h"
#include "engine/scene/scene_tree.h"
#include "items/items.h"
#include "player/hero_life.h"
#include "player/player.h"
#include "player/player_bindings.h"
#include "sky/solar_system.h"
#include "ui/hud.h"
#include "ui/touch.h"
#include "world/chunk.h"
#include "world/chunk_pipeline.h"
#include "world/world.h"

namespace {

struct Walk {
    engine::Input input;
    engine::SceneTree tree;
    World* world = nullptr;
    Player* player = nullptr;

    Walk() {
        PlayerBindings::install(input);
        auto scene = std::make_unique<engine::Node>("Game");
        world = scene->make_child<World>();
        install_world_parts(*world);  // every part, as in the game
        // A walking hero, not one waking in the crash site's pod: the pod
        // stays out of the way, as in a world loaded from a save.
        world->wreck_placed = true;
        world->render_distance = 1;  // 3 × 3 chunks
        world->worker_count = 2;
        scene->make_child<SolarSystem>();
        player = scene->make_child<Player>();
        player->input = &input;
        scene->make_child<HUD>();
        scene->make_child<Touch>();
        tree.set_current_scene(std::move(scene));
        for (int n = 0; n < 20000; ++n) {
            tree.frame(engine::SceneTree::PHYSICS_DT);
            if (n > 120 && world->pending_count() == 0 && world->pipeline().pending_records() == 0 &&
                world->pipeline().running_count() == 0)
                break;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        input.push(engine::InputEvent::key_event(engine::Key::W, true));
    }
};

void BM_PlayerStep(benchmark::State& state) {
    Walk w;
    Player& h = *w.player;
    const glm::dvec3 start = h.position_d();
    const glm::dvec3 fwd = h.look().forward();
    const glm::dvec3 vel = h.velocity;
    const double dt = engine::SceneTree::PHYSICS_DT;
    for (auto _ : state) {
        // Every iteration walks the same step from the same place.
        h.set_position_d(start);
        h.look().set_forward(fwd);
        h.velocity = vel;
        h.physics_step(dt);
        h.frame(dt);
        benchmark::DoNotOptimize(h.position_d());
    }
    int meshed = 0;
    for (const auto& [key, chunk] : w.world->pipeline().chunks()) meshed += chunk->is_meshed ? 1 : 0;
    state.counters["meshed_chunks"] = meshed;  // the 3 × 3 around the hero; the outer ring only has data
    state.counters["loaded_chunks"] = w.world->pipeline().loaded_chunk_count();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlayerStep)->Repetitions(5)->ReportAggregatesOnly(true);

// The same step while the hero chews a meal, burns and takes the hits, so
// that vitals, damage and eating all run their full paths.
void BM_PlayerStepSurvival(benchmark::State& state) {
    Walk w;
    Player& h = *w.player;
    HeroLife& life = h.life();
    h.inv.give(Items::APPLE, 1);
    life.sleep.set_want_wake(false);
    const glm::dvec3 start = h.position_d();
    const glm::dvec3 fwd = h.look().forward();
    const glm::dvec3 vel = h.velocity;
    const double dt = engine::SceneTree::PHYSICS_DT;
    for (auto _ : state) {
        h.set_position_d(start);
        h.look().set_forward(fwd);
        h.velocity = vel;
        life.survival.vitals.health = 20.0;
        life.survival.vitals.hunger = 12.0;
        life.survival.vitals.toxin = 50.0;
        life.survival.burning.burn_left = 3.0;
        life.survival.burning.set_burn_tick(0.0);  // a burn hurt every step
        life.survival.damage.cool_hurt(1.0e9);  // no hurt cool-down left
        if (!life.survival.eating.eating()) life.survival.eating.eat_item(Items::APPLE);
        life.survival.eating.set_eat_timer(1.0);
        life.survival.eating.set_chew_timer(0.0);  // a chew every step
        h.physics_step(dt);
        h.frame(dt);
        benchmark::DoNotOptimize(h.position_d());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlayerStepSurvival)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
