// One flight step of a ship in cruise with a passenger on its lower deck:
// autopilot, slide move, carry and hold-inside, door and panel.
#include <memory>

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>

#include "app/world_parts.h"
#include "engine/scene/scene_tree.h"
#include "sky/ship.h"
#include "sky/ship_rider.h"
#include "sky/ship_world.h"
#include "sky/ships_part.h"
#include "sky/solar_system.h"
#include "world/world.h"

namespace {

// A passenger made of plain fields. What the ship writes through the setters is what it reads back
// on the next step, so the carry builds on its own result. Floor time, ladder and leaving are
// ignored, and there is no physics body to move.
class Rider final : public engine::Node, public ShipRider {
public:
    Rider() : engine::Node("Player") {}
    glm::dvec3 pos{0.0}, vel{0.0}, fwd{1.0, 0.0, 0.0};
    engine::Node* aboard = nullptr;
    glm::dvec3 rider_position() const override { return pos; }
    void set_rider_position(const glm::dvec3& p) override { pos = p; }
    glm::dvec3 rider_velocity() const override { return vel; }
    void set_rider_velocity(const glm::dvec3& v) override { vel = v; }
    glm::dvec3 rider_forward() const override { return fwd; }
    void set_rider_forward(const glm::dvec3& f) override { fwd = f; }
    engine::Node* rider_aboard() const override { return aboard; }
    void set_rider_aboard(engine::Node* s) override { aboard = s; }
    void set_ship_floor_time(double) override {}
    void set_ship_ladder(bool) override {}
    void leave_ship() override {}
    engine::BodyId rider_body() const override { return engine::NO_BODY; }
    engine::Node* rider_node() override { return this; }
};

// The ships' game side in the benchmark: offline, the rider as the hero, no
// solar system or HUD.
class BenchShipWorld final : public ShipWorld {
public:
    // Holds a reference only: the scene owns the rider, which has to outlive this object.
    explicit BenchShipWorld(Rider& rider) : _rider(rider) {}
    bool online() const override { return false; }
    int64_t account() const override { return 0; }
    void send_release(int64_t) override {}
    bool tutorial() const override { return false; }
    std::string spots_key() const override { return "sp_"; }
    engine::Node* local_player() override { return &_rider; }
    ShipRider* local_rider() override { return nullptr; }
    SolarSystem* system() override { return nullptr; }
    void piloting(bool) override {}
    void board(Ship&) override {}
    glm::dvec3 derelict_site() const override { return glm::dvec3(0.0); }
    void ships_started(World&, ShipsPart&) override {}

private:
    Rider& _rider;
};

void BM_ShipStep(benchmark::State& state) {
    engine::SceneTree tree;
    auto scene = std::make_unique<engine::Node>("Game");
    auto w = std::make_unique<World>();
    w->render_distance = 1;
    w->worker_count = 1;
    // Only the sky part is installed, so the other world parts add nothing to the setup.
    install_world_parts(*w, WorldPartsSetup{.only = std::vector<WorldPart>{WorldPart::SKY}});
    World* world = w.get();
    scene->add_child(std::move(w));
    auto* sys = scene->make_child<SolarSystem>();
    auto* rider = scene->make_child<Rider>();
    tree.set_current_scene(std::move(scene));
    // One frame runs with the scene in the tree before the ships part is fetched and changed.
    tree.frame(1.0 / 60.0);
    ShipsPart* part = world->part<ShipsPart>();
    part->set_ship_world(std::make_unique<BenchShipWorld>(*rider));
    part->spots_path.clear();
    // Flat ground at radius 3000 in every direction. The start below is at radius 9000, which
    // leaves 6000 m of free height.
    part->ground_radius = [](const glm::dvec3&) { return 3000.0; };
    const glm::dvec3 start = glm::normalize(glm::dvec3(0.6, 0.1, -0.3)) * 9000.0;
    Ship* s = part->make_ship(start);
    // BenchShipWorld gives no solar system, so ship and system are linked by hand, both ways, and
    // body 1 is selected as the target.
    s->system = sys;
    sys->ship = s;
    sys->selected = 1;
    // Puts ship and rider back into the same cruise state. The order matters: the rider's place is
    // worked out from the ship's transform, so the ship is moved first, and the carry is reset
    // once both are in place.
    auto reset = [&] {
        s->set_transform(start, ShipFrame::upright(glm::normalize(start)));
        s->phase = Ship::PHASE_CRUISE;
        s->landed = false;
        // 600 m/s straight at body 1, from its position at the time of the reset.
        s->velocity = glm::normalize(sys->position_of(1) - start) * 600.0;
        // A point in the ship's own frame, at foot height above the lower deck. The final 1.0
        // makes the transform apply the ship's position as well as its rotation.
        rider->pos = glm::dvec3(s->transform() * glm::dvec4(0.0, ShipFrame::DECK1 + ShipFrame::FEET, 0.5, 1.0));
        rider->aboard = s;
        s->reset_carry();
    };
    reset();
    int n = 0;
    for (auto _ : state) {
        s->physics_step(1.0 / 60.0);
        // A thousand steps are 16.7 s of flight, about 10,000 m if the speed held at 600 m/s.
        // Starting over keeps the ship in cruise conditions however many iterations run, and the
        // paused clock leaves the reset out of the result.
        if (++n % 1000 == 0) {
            state.PauseTiming();
            reset();
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(rider->pos);
}
BENCHMARK(BM_ShipStep)->Unit(benchmark::kMicrosecond);

}  // namespace
