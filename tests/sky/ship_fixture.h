#pragma once
// A headless scene for ship tests: a World with the sky and the ships' part,
// a solar system, flat ground of the planet's radius (unless a test loads
// terrain), a spots file in a temporary folder and a rider that stands where
// it is put, as a passenger without legs of its own.
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "engine/scene/scene_tree.h"
#include "sky/fake_ship_world.h"
#include "sky/ship.h"
#include "sky/ship_rider.h"
#include "sky/ships_part.h"
#include "sky/solar_system.h"
#include "world/world.h"
#include "world/world_fixture.h"

class TestRider final : public engine::Node, public ShipRider {
public:
    TestRider() : engine::Node("Player") {}
    glm::dvec3 pos{0.0}, vel{0.0}, fwd{1.0, 0.0, 0.0};
    engine::Node* aboard = nullptr;
    double floor_t = 0.0;
    bool ladder = false;
    int left = 0;
    glm::dvec3 rider_position() const override { return pos; }
    void set_rider_position(const glm::dvec3& p) override { pos = p; }
    glm::dvec3 rider_velocity() const override { return vel; }
    void set_rider_velocity(const glm::dvec3& v) override { vel = v; }
    glm::dvec3 rider_forward() const override { return fwd; }
    void set_rider_forward(const glm::dvec3& f) override { fwd = f; }
    engine::Node* rider_aboard() const override { return aboard; }
    void set_rider_aboard(engine::Node* s) override { aboard = s; }
    void set_ship_floor_time(double s) override { floor_t = s; }
    void set_ship_ladder(bool on) override { ladder = on; }
    void leave_ship() override { ++left; }
    engine::BodyId rider_body() const override { return engine::NO_BODY; }  // no legs, no body
    engine::Node* rider_node() override { return this; }
};

struct ShipScene {
    WorldScene s;
    SolarSystem* sys = nullptr;
    TestRider* rider = nullptr;
    ShipsPart* part = nullptr;
    std::filesystem::path dir;
    FakeShipWorld* links = nullptr;
    double ground = 3000.0;  // < 0: the ground is not loaded

    explicit ShipScene(bool flat = true)
        : s([](World& w) {
              w.render_distance = 1;
              w.worker_count = 1;
          },
            WorldPartsSetup{.only = std::vector<WorldPart>{WorldPart::SKY}}) {
        dir = std::filesystem::temp_directory_path() /
              ("lv_ship_" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        part = s.world->part<ShipsPart>();
        auto fake = std::make_unique<FakeShipWorld>();
        links = fake.get();
        part->set_ship_world(std::move(fake));
        part->spots_path = dir / "ship_spots.json";
        if (flat) part->ground_radius = [this](const glm::dvec3&) { return ground; };
        sys = s.tree.current_scene()->make_child<SolarSystem>();
        links->sys = sys;
        rider = s.tree.current_scene()->make_child<TestRider>();
        links->player = rider;
        s.frame();
    }
    ~ShipScene() { std::filesystem::remove_all(dir); }

    World& world() { return *s.world; }
    // A standing ship on the flat ground at the top of face +Y.
    Ship* ship_at(const glm::dvec3& dir_in = {0.3, 1.0, 0.2}) {
        const glm::dvec3 at = glm::normalize(dir_in) * (ground + ShipAutopilot::BASE_LIFT);
        Ship* sh = part->make_ship(at);
        sys->ship = sh;
        return sh;
    }
    // Puts the rider on the lower deck of a ship, 1 m off the axis.
    void board(Ship& sh, const glm::dvec3& local = {0.0, ShipFrame::DECK1 + ShipFrame::FEET, 0.5}) {
        rider->pos = glm::dvec3(sh.transform() * glm::dvec4(local, 1.0));
        rider->aboard = &sh;
        sh.reset_carry();
    }
    glm::dvec3 rider_local(const Ship& sh) const {
        return glm::dvec3(glm::inverse(sh.transform()) * glm::dvec4(rider->pos, 1.0));
    }
    void step(Ship& sh, int n = 1, double dt = 1.0 / 60.0) {
        for (int k = 0; k < n; ++k) sh.physics_step(dt);
    }
};
