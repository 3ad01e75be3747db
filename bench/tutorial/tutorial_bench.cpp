// The training ground's overlay read for one generated column (local
// coordinates, the blended height and the nine stored layers), as chunk
// generation does for every column of face 4: goal under 50 ns. And one
// frame of the running course on a World with its ground, props and drone,
// the per-frame step check included: goal under 50 µs.
#include <chrono>
#include <memory>
#include <thread>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "app/world_parts.h"
#include "engine/scene/scene_tree.h"
#include "planet/geom.h"
#include "sky/solar_system.h"
#include "tutorial/tutorial.h"
#include "tutorial/tutorial_base.h"
#include "tutorial/tutorial_hero.h"
#include "tutorial/tutorial_part.h"
#include "tutorial/tutorial_world.h"
#include "world/chunk_pipeline.h"
#include "world/followed_body.h"
#include "world/world.h"

namespace {

void BM_TutorialOverlayColumn(benchmark::State& state) {
    TutorialBase base;
    base.build([](const glm::dvec3&) { return 66; }, 58, 3);
    int k = 0, sum = 0;
    for (auto _ : state) {
        // Walks the margin and the ground row by row.
        const int i = TutorialBase::C - 21 + k % 110, j = TutorialBase::C - 21 + (k / 110) % 76;
        ++k;
        const glm::ivec2 l = base.local_of(TutorialBase::FACE, i, j);
        if (l == TutorialBase::OUT) continue;
        sum += base.height_at(l.x, l.y, 70);
        if (base.inside(l.x, l.y))
            for (int a = 0; a < TutorialBase::H; ++a) sum += base.cell(l.x, l.y, a);
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_TutorialOverlayColumn);

// A hero standing still at a point, looking along the ground.
class StillHero final : public TutorialHero {
public:
    explicit StillHero(engine::Node& n) : _n(n) {}
    glm::dvec3 at{0.0};
    engine::Node* hero_node() override { return &_n; }
    glm::dvec3 position() const override { return at; }
    glm::dvec3 velocity() const override { return glm::dvec3(0.0); }
    void put_back(const glm::dvec3& p) override { at = p; }
    glm::dvec3 camera_position() const override { return at + glm::normalize(at) * 0.7; }
    glm::dvec3 camera_forward() const override { return {1.0, 0.0, 0.0}; }
    double health() const override { return 20.0; }
    double hunger() const override { return 20.0; }
    void set_health(double) override {}
    void set_hunger(double) override {}
    int count(int) const override { return 0; }
    void give(int, int) override {}
    std::vector<int> belt() const override { return {1, 2, 3}; }
    int selected() const override { return 0; }
    bool touch_active() const override { return false; }
    bool seated() const override { return false; }
    engine::Node* aboard() const override { return nullptr; }
    bool sleep_held() const override { return false; }
    bool make_ship(const glm::dvec3&) override { return false; }
    void free_pointer() override {}

private:
    engine::Node& _n;
};

class Watcher final : public engine::Node, public FollowedBody {
public:
    Watcher() : engine::Node("Player") {}
    StillHero* hero = nullptr;
    glm::dvec3 followed_position() const override { return hero ? hero->at : glm::dvec3(0, 0, 3010); }
};

// The course's game: the still hero alone, no sky, HUD or recorded lines.
class StillCourseWorld final : public TutorialWorld {
public:
    explicit StillCourseWorld(StillHero& hero) : _hero(hero) {}
    TutorialHero* hero() override { return &_hero; }
    SkyClock* sky() override { return nullptr; }
    HUD* hud() override { return nullptr; }
    engine::PcmStreamPtr voice(std::string_view) override { return nullptr; }

private:
    StillHero& _hero;
};

void BM_TutorialCourseFrame(benchmark::State& state) {
    const std::string file = "/tmp/lv_tutorial_bench_" + std::to_string(::getpid()) + ".json";
    engine::SceneTree tree;
    auto scene = std::make_unique<engine::Node>("Game");
    World* world = scene->make_child<World>();
    install_world_parts(*world);
    world->render_distance = 2;
    world->worker_count = 2;
    scene->make_child<SolarSystem>();  // loads the first planet, where the ground stands
    Watcher* body = scene->make_child<Watcher>();
    auto hero = std::make_unique<StillHero>(*body);
    body->hero = hero.get();
    TutorialPart* part = world->part<TutorialPart>();
    part->tutorial_game = true;
    part->links = Tutorial::Links{};
    part->links.progress = TutorialProgress(file);
    part->set_game(std::make_unique<StillCourseWorld>(*hero));
    // Zone 3, the workbench: its step looks among the World's props.
    TutorialProgress(file).save({3, false, false});
    tree.set_current_scene(std::move(scene));
    world->set_player(body);
    Tutorial* course = part->tutorial;
    for (int n = 0; n < 20000; ++n) {
        hero->at = course->zone_start(3);
        tree.frame(engine::SceneTree::PHYSICS_DT);
        if (n > 120 && course->step() && world->pending_count() == 0 && world->pipeline().running_count() == 0) break;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (!course->step()) state.SkipWithError("the course has no current step");
    for (auto _ : state) course->frame(1.0 / 60.0);
    state.counters["zone"] = course->zone;
    std::remove(file.c_str());
}
BENCHMARK(BM_TutorialCourseFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
