/*
 * Runs a SolarSystem beside a World that has no parts and follows what happens when the active
 * planet changes. A change can come from change_planet, from a ship captured in space during a
 * frame, or from follow_ship with a passenger aboard. Offline, the planet left is collected into
 * the World's planet_store and restored on return; online, the server is asked instead. TestShip
 * and FakeSolarSystemWorld record the calls, while the counters in Solar tell how often a planet
 * was collected or restored.
 */
#include "sky/solar_system.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh_instance_3d.h"
#include "sky/fake_solar_system_world.h"
#include "sky/solar_ship.h"
#include "world/world_fixture.h"
#include "world/world_look.h"

namespace {

// A ship that only holds its place and speed and records what it is told.
class TestShip final : public engine::Node3D, public SolarShip {
public:
    TestShip() : engine::Node3D("Ship") {}
    glm::dvec3 pos{0.0}, vel{0.0}, spot{0.0}, target{0.0};
    bool aligned = false, descending = false, inside = false, carry_reset = false;
    glm::dmat4 xf{1.0};
    glm::dvec3 ship_position() const override { return pos; }
    void set_ship_position(const glm::dvec3& p) override { pos = p; }
    glm::dvec3 ship_velocity() const override { return vel; }
    void set_ship_velocity(const glm::dvec3& v) override { vel = v; }
    // Gives the same spot whatever the planet. Left at zero, it stands for no landing place.
    glm::dvec3 pick_landing(int) override { return spot; }
    void set_land_target(const glm::dvec3& s) override { target = s; }
    void align_to_surface() override { aligned = true; }
    void begin_descent() override { descending = true; }
    // Set by the passenger test, which needs the player counted as being in the ship.
    bool local_inside() const override { return inside; }
    bool piloted_here() const override { return false; }
    glm::dmat4 ship_transform() const override { return xf; }
    void set_ship_transform(const glm::dmat4& m) override { xf = m; }
    void reset_carry() override { carry_reset = true; }
};

// The hooks below capture this, so a Solar must stay where it was made. The scene owns sys, and
// sys owns the fake behind links; both pointers are borrowed.
struct Solar {
    WorldScene s{{}, WorldPartsSetup{.only = std::vector<WorldPart>{}}};
    SolarSystem* sys = nullptr;
    bool online = false;
    FakeSolarSystemWorld* links = nullptr;
    int collected = 0, restored = 0;
    Solar() {
        sys = s.tree.current_scene()->make_child<SolarSystem>();
        // Read anew at each call, so a test can go online after the set-up.
        sys->hooks.online = [this] { return online; };
        auto fake = std::make_unique<FakeSolarSystemWorld>();
        // The pointer is taken first, because fake is empty after the move.
        links = fake.get();
        sys->set_world_links(std::move(fake));
        sys->collect_planet = [this](World*) {
            ++collected;
            return engine::Json{{"edits", collected}};
        };
        sys->restore_planet = [this](World*, const engine::Json&) { ++restored; };
        s.frame();
    }
    World& world() { return *s.world; }
};

}  // namespace

TEST(SolarSystem, bad_indices_and_the_planet_in_play_change_nothing_offline) {
    Solar f;
    // 6 is one past the last planet, -1 is below the first and 0 is already active. Each returns
    // before anything is collected, so the store stays empty.
    for (int i : {6, -1, 0}) {
        f.sys->change_planet(i);
        EXPECT_EQ(f.sys->active, 0) << i;
        EXPECT_EQ(f.world().profile.seed, PlanetTable::PLANETS[0].seed);
    }
    EXPECT_EQ(f.collected, 0);
    EXPECT_TRUE(f.world().planet_store.empty());
}

TEST(SolarSystem, offline_a_planet_left_is_stored_with_its_parked_ship_and_restored_on_return) {
    Solar f;
    auto* ship = f.world().make_child<TestShip>();
    ship->pos = {1, 2, 3010};
    f.sys->ship = ship;
    f.sys->selected = 4;
    f.sys->change_planet(3);
    EXPECT_EQ(f.sys->active, 3);
    EXPECT_EQ(f.sys->selected, -1);
    EXPECT_EQ(f.sys->ship, nullptr);
    // Asserted first because the [0] in the next check would itself add an entry if there were
    // none.
    ASSERT_EQ(f.world().planet_store.count(0), 1u);
    EXPECT_EQ(f.world().planet_store[0]["ship"], (engine::Json{1.0, 2.0, 3010.0}));
    EXPECT_EQ(f.world().profile.seed, PlanetTable::PLANETS[3].seed);
    f.s.frame();
    f.sys->change_planet(0);
    // One restore for two changes: planet 3 had nothing stored, planet 0 had. Its entry is taken
    // out of the store on return, and the ship comes back at the position kept there.
    EXPECT_EQ(f.restored, 1);
    ASSERT_EQ(f.links->respawned.size(), 1u);
    EXPECT_EQ(f.links->respawned[0], glm::dvec3(1, 2, 3010));
    EXPECT_EQ(f.world().planet_store.count(0), 0u);
}

TEST(SolarSystem, online_a_change_asks_the_server_and_restores_nothing) {
    Solar f;
    f.online = true;
    // Something to restore is laid ready, so a count of 0 shows that being online prevents it.
    f.world().planet_store[2] = engine::Json::object();
    f.sys->change_planet(2);
    // Offline, asking for the active planet does nothing; online, it goes to the server again.
    f.sys->change_planet(2);  // the server's world again, as after joining
    EXPECT_EQ(f.links->asked, (std::vector<int>{2, 2}));
    EXPECT_EQ(f.restored, 0);
    EXPECT_EQ(f.collected, 0);
}

TEST(SolarSystem, a_ship_in_space_is_captured_over_its_landing_spot) {
    Solar f;
    auto* ship = f.world().make_child<TestShip>();
    f.sys->ship = ship;
    // Set before the frame: the capture belongs to flight in space.
    f.world().look().set_space_mode(f.world(), true);
    const glm::dvec3 arida = f.sys->position_of(1);
    // 5000 m from the planet's centre is inside the capture distance of about 5600 m.
    ship->pos = arida + glm::dvec3(0, 0, 5000);
    ship->vel = {0, 0, -300};
    ship->spot = glm::normalize(glm::dvec3(0.2, 0.1, 1.0)) * 3001.0;
    f.s.frame();
    EXPECT_EQ(f.sys->active, 1);
    EXPECT_EQ(ship->parent(), &f.world());
    // Positions now count from planet 1's centre: 5000 - 3001 = 1999 m above the spot. The ship
    // has gone over to the new planet with its speed cut from 300 to 90, instead of being left
    // behind as a parked one is.
    EXPECT_NEAR(glm::length(ship->pos) - 3001.0, 1999.0, 1e-6);
    EXPECT_NEAR(glm::length(ship->vel), 90.0, 1e-9);
    EXPECT_TRUE(ship->aligned);
    EXPECT_TRUE(ship->descending);
    EXPECT_EQ(ship->target, ship->spot);
}

TEST(SolarSystem, sun_and_other_planets_show_only_in_space_and_a_freed_ship_is_forgotten) {
    Solar f;
    f.s.frame();
    EXPECT_FALSE(f.sys->sun()->visible);
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(f.sys->proxy(i)->visible);
    f.world().look().set_space_mode(f.world(), true);
    f.s.frame();
    EXPECT_TRUE(f.sys->sun()->visible);
    EXPECT_FALSE(f.sys->proxy(0)->visible);
    for (int i = 1; i < 6; ++i) EXPECT_TRUE(f.sys->proxy(i)->visible);
    // Node positions are floats, so the kilometres are compared with a tolerance.
    EXPECT_NEAR(glm::length(glm::dvec3(f.sys->proxy(1)->position)) / 1000.0, 49.5, 0.05);
    // No sky clock in this World: the sun stands at its fixed place.
    EXPECT_NEAR(glm::length(glm::dvec3(f.sys->sun()->position) - SolarMap::SUN_POS), 0.0, 1.0);

    auto* ship = f.world().make_child<TestShip>();
    f.sys->ship = ship;
    // The ship is at the origin, so planet 1 is the nearest, as in the map's own test.
    EXPECT_EQ(f.sys->target_info().index, 1);
    // remove_child hands the node to the caller, and reset destroys it while the system still has
    // it as its ship. The next frame has to drop it, and with no ship there is no position to find
    // a target from.
    std::unique_ptr<engine::Node> gone = f.world().remove_child(ship);
    gone.reset();
    f.s.frame();
    EXPECT_EQ(f.sys->ship, nullptr);
    EXPECT_TRUE(f.sys->target_info().empty());
    EXPECT_TRUE(f.sys->build_observatory(2).empty());
    EXPECT_TRUE(f.sys->has_observatory.count(2));
}

TEST(SolarSystem, a_passenger_keeps_its_place_in_a_ship_that_changes_planet) {
    Solar f;
    auto* ship = f.world().make_child<TestShip>();
    ship->inside = true;
    ship->xf = glm::translate(glm::dmat4(1.0), glm::dvec3(0, 0, 3100));
    // Seen from the ship at (0, 0, 3100), the passenger is at (1, 0, 1). With the ship moved to
    // (3100, 0, 0) that makes (3101, 0, 1). Both transforms only shift, so the direction (0, 1, 0)
    // stays as it is.
    f.links->pose = std::make_pair(glm::dvec3(1, 0, 3101), glm::dvec3(0, 1, 0));
    const glm::dmat4 xf = glm::translate(glm::dmat4(1.0), glm::dvec3(3100, 0, 0));
    f.sys->follow_ship(2, ship, xf);
    EXPECT_EQ(f.sys->active, 2);
    EXPECT_TRUE(ship->carry_reset);
    EXPECT_EQ(ship->parent(), &f.world());
    ASSERT_EQ(f.links->placed.size(), 1u);
    EXPECT_NEAR(glm::length(f.links->placed[0].first - glm::dvec3(3101, 0, 1)), 0.0, 1e-9);
    EXPECT_NEAR(glm::length(f.links->placed[0].second - glm::dvec3(0, 1, 0)), 0.0, 1e-9);
}
