// Writing and reading a world of 20,000 block edits and 500 placed props,
// headless: the whole document built, written through the temporary file
// (flushed to disk) and renamed; then read, parsed and put back.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "app/world_parts.h"
#include "engine/scene/scene_tree.h"
#include "frontend/save.h"
#include "frontend/save_records.h"
#include "items/items.h"
#include "planet/edit_journal.h"
#include "planet/vox.h"
#include "player/player.h"
#include "props/placed_prop.h"
#include "sky/solar_system.h"
#include "world/world.h"
#include "world/world_blocks.h"

namespace {

constexpr int EDITS = 20000;
constexpr int PROPS = 500;

// A headless game in its own temporary directory; the process id in the directory name keeps two
// runs at once apart. dir is declared before save because members are built in that order and save
// is built from dir. The world, system and player pointers own nothing: their nodes belong to the
// scene that is handed to the tree.
struct BenchWorld {
    std::filesystem::path dir;
    Save save;
    engine::SceneTree tree;
    World* world = nullptr;
    SolarSystem* system = nullptr;
    Player* player = nullptr;

    BenchWorld()
        : dir(std::filesystem::temp_directory_path() / ("lv_save_bench_" + std::to_string(::getpid()))),
          save(dir) {
        auto scene = std::make_unique<engine::Node>("Game");
        world = scene->make_child<World>();
        world->render_distance = 1;
        world->worker_count = 2;
        install_world_parts(*world);
        system = scene->make_child<SolarSystem>();
        player = scene->make_child<Player>();
        tree.set_current_scene(std::move(scene));
        save.new_slot("Скамья");
    }
    ~BenchWorld() {
        // The overload with an error code reports a failed removal instead of throwing; an
        // exception leaving a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    void fill() {
        // Edits spread over many chunks of two planets, as a long game leaves them.
        EditJournal& j = world->blocks().journal();
        for (int k = 0; k < EDITS; ++k) {
            // The key counts like an odometer: k = 725 gives 5, 40 and 82. It repeats only after 6
            // * 60 * 60 = 21600 steps, so each of the 20000 edits falls in a chunk of its own.
            // With EDITS above 21600 some chunks would get a second one.
            const ChunkKey key{k % 6, 40 + (k / 6) % 60, 80 + (k / 360) % 60};
            j.record(key, (k * 7919) % (16 * 16 * 128), 1 + k % 20);
        }
        for (int k = 0; k < PROPS; ++k) {
            auto* p = world->make_child<PlacedProp>();
            const glm::dvec3 at(k * 0.5, 3000.0, k * 0.25);
            p->set_object_transform(at, SaveRecords::upright_basis(at));
            // Every fifth prop is a furnace, which makes 100 furnaces, each started on a smelt
            // below, and 400 chests.
            p->setup(k % 5 == 0 ? int(Vox::FURNACE) : Items::CHEST);
            p->bio = {{Items::IRON_INGOT, k % 30 + 1}, {Items::APPLE, 3}};
            p->cell = {4, 2000 + k, 2100, 70};
            if (k % 5 == 0) p->start_smelt(Items::IRON_INGOT, 1, 20.0);
        }
    }
    // The cast picks out the placed props, so the world's other children stay.
    void drop_props() {
        for (engine::Node* c : world->children())
            if (dynamic_cast<PlacedProp*>(c)) world->remove_child(c);
    }
};

void BM_SaveGame(benchmark::State& state) {
    BenchWorld w;
    w.fill();
    for (auto _ : state) benchmark::DoNotOptimize(w.save.save_game(w.world, w.player, w.system, nullptr));
    state.counters["bytes"] = double(std::filesystem::file_size(w.save.slot_path(w.save.current_slot)));
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMillisecond);

void BM_LoadGame(benchmark::State& state) {
    BenchWorld w;
    w.fill();
    // An error raised before the loop makes it run zero times, so no load is timed without a saved
    // file.
    if (!w.save.save_game(w.world, w.player, w.system, nullptr)) state.SkipWithError("save failed");
    w.drop_props();
    for (auto _ : state) {
        const engine::Json doc = w.save.read_save();
        benchmark::DoNotOptimize(w.save.apply_save(doc, w.world, w.player, w.system));
        state.PauseTiming();
        w.drop_props();  // every iteration loads into the same empty planet
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMillisecond);

}  // namespace
