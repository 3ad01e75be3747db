// A passenger rides another client's ship to another planet, over real ENet
// on 127.0.0.1: a dedicated server, a driving client pushing the ship's
// poses and a real hero in a headless game scene standing on the ship's
// lower deck. The server has the hero aboard by its own record, moves it
// to the planet the ship reaches and tells its client, whose hero loads
// that planet standing inside the ship.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <glm/geometric.hpp>

#include "../player/hero_scene.h"
#include "enet_trio.h"
#include "net/server_ships.h"
#include "planet/geom.h"
#include "sky/ship.h"
#include "sky/ship_frame.h"
#include "world/world_blocks.h"
#include "net_test_seam.h"

using engine::NetValue;

namespace {

constexpr int64_t SID = 5;
constexpr int COLONY = 3;

struct CarryRig {
    EnetTrio trio;
    Net* net = nullptr;
    std::unique_ptr<HeroScene> hs;
    BlockCell spawn{};
    int top = 0;

    void pump(double seconds, const std::function<bool()>& done = {}) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (done && done()) return;
            step();
        }
    }
    void step() {
        trio.s.tree.frame(1.0 / 60.0);
        trio.ca.tree.frame(1.0 / 60.0);
        hs->frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Net& server() { return *trio.server; }
    int hero_peer() const { return net->rpc().local_id(); }
    Ship* mirror() const {
        auto it = hs->world->net_ships.find(SID);
        return it == hs->world->net_ships.end() ? nullptr : dynamic_cast<Ship*>(it->second.get());
    }
    int shown_planet() const { return hs->world->blocks().planet_index ? hs->world->blocks().planet_index() : 0; }
    // The hero's body centre in the ship's frame.
    glm::dvec3 hero_local(const Ship& s) const {
        return glm::dvec3(glm::inverse(s.transform()) * glm::dvec4(hs->player->position_d(), 1.0));
    }
    void drive(const glm::dvec3& at, const glm::dquat& q, int planet, int phase) {
        trio.na->send(engine::NetTransport::SERVER_ID, "push_ship",
                      {NetValue(SID), NetValue(int64_t(planet)), NetValue(glm::vec3(at)),
                       NetValue(glm::quat(float(q.w), float(q.x), float(q.y), float(q.z))), NetValue(int64_t(phase)),
                       NetValue(int64_t(COLONY))});
    }
};

}  // namespace

TEST(ShipCarryEnet, a_passenger_of_another_clients_ship_lands_on_its_planet_inside_it) {
    CarryRig r;
    ASSERT_TRUE(r.trio.start());
    r.hs = std::make_unique<HeroScene>(1, true, std::function<void(HeroScene&)>{}, [&r](HeroScene& s) {
        r.net = static_cast<Net*>(s.tree.root()->add_child(std::make_unique<Net>(r.trio.config("hero", {}))));
        r.net->avatar_models = false;
        return r.net;
    });
    HeroScene& hs = *r.hs;
    ASSERT_TRUE(hs.run_until_idle());
    r.spawn = hs.spawn_cell();
    r.top = r.spawn.y - 3;
    // The server's ship stands on the flattened ground beside the spawn.
    const glm::dvec3 up = Geom::direction(r.spawn.face, r.spawn.i + 3.5, r.spawn.j + 0.5);
    ShipRecord rec;
    rec.acc = 1;
    rec.p = up * (Geom::layer_radius(r.top) + 1.0);
    rec.q = ServerShips::upright(up);
    rec.home = {0.0, rec.p.x, rec.p.y, rec.p.z, rec.q.x, rec.q.y, rec.q.z, rec.q.w};
    r.server().world.ships[SID] = rec;

    ASSERT_TRUE(r.trio.na->join("127.0.0.1", r.trio.port, "Пилот"));
    ASSERT_TRUE(r.net->join("127.0.0.1", r.trio.port, "Пассажир"));
    r.pump(5.0, [&] { return r.net->mode == Net::Mode::CLIENT && r.mirror() && r.server().peers.size() == 2; });
    ASSERT_EQ(r.net->mode, Net::Mode::CLIENT);
    // The game makes its scene once joined: its World plays online.
    World::Platform online = hs.world->platform();
    online.online_client = true;
    hs.world->set_platform(online);
    hs.flatten(r.spawn, r.top, 7);
    Ship* ship = r.mirror();
    ASSERT_NE(ship, nullptr);
    EXPECT_TRUE(ship->remote);

    // The hero steps onto the lower deck; the server sees it aboard.
    hs.player->set_position_d(
        glm::dvec3(ship->transform() * glm::dvec4(0.0, ShipFrame::DECK1 + ShipFrame::FEET + 0.05, 0.3, 1.0)));
    hs.player->velocity = glm::dvec3(0.0);
    ServerShips& ships = *NetTestSeam::server_ships(r.server());
    r.pump(5.0, [&] { return ships.riders().ship_of(r.hero_peer()) == SID; });
    ASSERT_EQ(ships.riders().ship_of(r.hero_peer()), SID);
    EXPECT_EQ(hs.player->aboard, ship);

    // The pilot takes the seat and flies up out of the air.
    push_at(*r.trio.na, rec.p);
    r.pump(0.5);
    r.trio.na->send(engine::NetTransport::SERVER_ID, "ask_ship_seat", {NetValue(SID)});
    const int pilot = r.trio.na->rpc().local_id();
    r.pump(3.0, [&] { return ships.driver_of(SID) == pilot; });
    ASSERT_EQ(ships.driver_of(SID), pilot);
    // 15 m a push: within the server's step limit however quick the frames.
    for (double h = 0.0; h <= 700.0; h += 15.0) {
        r.drive(rec.p + up * h, rec.q, 0, 1);
        for (int k = 0; k < 4; ++k) r.step();
    }
    r.pump(1.0);
    ASSERT_GE(glm::length(r.server().world.ships[SID].p), Geom::RADIUS + Net::SHIP_DEPARTURE_HEIGHT);
    // Carried up in its copy of the ship, the hero never stood in space.
    EXPECT_EQ(hs.player->aboard, ship);
    EXPECT_TRUE(ShipFrame::is_inside(r.hero_local(*ship)));
    EXPECT_EQ(ships.riders().ship_of(r.hero_peer()), SID);

    // Caught high above the colony planet.
    r.trio.na->send(engine::NetTransport::SERVER_ID, "ask_world", {NetValue(int64_t(COLONY))});
    r.pump(0.5);
    const glm::dvec3 there = glm::normalize(glm::dvec3(0.3, 1.0, 0.2)) * (Geom::RADIUS + 1500.0);
    const glm::dquat q = ServerShips::upright(glm::normalize(there));
    // The server moves the rider in the very tick it takes the ship there,
    // before the rider's client could have heard of it and asked itself.
    // The pilot pushes its ship as a game does, every few frames: one push
    // alone is sent unreliably and may be dropped on a loaded machine.
    std::optional<int64_t> moved_to;
    for (int k = 0; k < 3000 && !moved_to; ++k) {
        if (k % 10 == 0) r.drive(there, q, COLONY, 3);
        r.trio.ca.tree.frame(1.0 / 60.0);
        r.trio.s.tree.frame(1.0 / 60.0);
        if (r.server().world.ships[SID].planet == COLONY) moved_to = r.server().peers.at(r.hero_peer()).planet;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(moved_to);
    EXPECT_EQ(*moved_to, COLONY);
    r.pump(20.0, [&] { return r.shown_planet() == COLONY && hs.world->pending_count() == 0; });
    ASSERT_EQ(r.shown_planet(), COLONY);
    ASSERT_EQ(r.mirror(), ship);
    EXPECT_EQ(hs.player->aboard, ship);
    EXPECT_TRUE(ShipFrame::is_inside(r.hero_local(*ship)));
    EXPECT_LT(glm::distance(ship->pos(), there), 1.0);
    // Its pushes there are taken, beside the ship.
    for (int k = 0; k < 20; ++k) {
        r.drive(there, q, COLONY, 3);
        for (int f = 0; f < 4; ++f) r.step();
    }
    EXPECT_LT(glm::distance(glm::dvec3(r.server().peers.at(r.hero_peer()).pos), there), 20.0);
    EXPECT_EQ(ships.riders().ship_of(r.hero_peer()), SID);
}
