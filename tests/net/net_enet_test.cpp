// The real transport on the loopback address: one server and three clients,
// each with its own ENet host, all serviced from this one thread in turn.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/net/enet_transport.h"
#include "net_rig.h"
#include "world/item_ids.h"
#include "net/kit_ledger.h"
#include "open_sky.h"

using engine::NetValue;

namespace {

struct EnetRig {
    TestDir dir;
    std::unique_ptr<NetPeer> server;
    std::vector<std::unique_ptr<NetPeer>> clients;
    int port = 0;

    Net::Config config(const std::string& who, std::vector<std::string> args = {}) {
        Net::Config c;
        c.args = std::move(args);
        // Port 0: the system picks a free one, so parallel tests never collide.
        c.listen = [this](int) -> std::unique_ptr<engine::NetTransport> {
            auto t = engine::EnetTransport::listen_on("127.0.0.1", 0, Net::MAX_PLAYERS);
            if (t) port = t->bound_port();
            return t;
        };
        c.user_dir = dir.path / who;
        std::filesystem::create_directories(c.user_dir);
        c.make_blocks = &JournalBlockView::make;
        c.rig_placement = true;
        return c;
    }
    void frames_until(const std::function<bool()>& done, double seconds = 5.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < end) {
            if (server) server->tree.frame(1.0 / 60.0);
            for (auto& c : clients) c->tree.frame(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
};

}  // namespace

TEST(NetEnet, three_clients_join_see_each_other_and_one_leaves) {
    EnetRig rig;
    rig.server = std::make_unique<NetPeer>();
    Net& srv = *static_cast<Net*>(rig.server->tree.root()->add_child(std::make_unique<Net>(
        rig.config("server", {"--server", "--world=" + (rig.dir.path / "w.json").string()}))));
    ASSERT_TRUE(srv.is_server());
    ASSERT_GT(rig.port, 0);
    std::vector<Net*> nets;
    for (const char* nick : {"Аня", "Боря", "Вика"}) {
        rig.clients.push_back(std::make_unique<NetPeer>());
        Net* n = static_cast<Net*>(rig.clients.back()->tree.root()->add_child(std::make_unique<Net>(rig.config(nick))));
        ASSERT_TRUE(n->join("127.0.0.1", rig.port, nick));
        nets.push_back(n);
    }
    auto everyone_sees_two = [&] {
        for (Net* n : nets)
            if (n->peers.size() != 2) return false;
        return true;
    };
    rig.frames_until(everyone_sees_two);
    ASSERT_TRUE(everyone_sees_two());
    EXPECT_EQ(srv.peers.size(), 3u);
    EXPECT_EQ(nets[0]->peers.at(nets[2]->rpc().local_id()).nick, "Вика");
    EXPECT_GE(nets[0]->ping_ms(), 0);

    const int gone = nets[2]->rpc().local_id();
    nets[2]->leave();
    rig.frames_until([&] { return !nets[0]->peers.count(gone) && !nets[1]->peers.count(gone); });
    EXPECT_FALSE(nets[0]->peers.count(gone));
    EXPECT_FALSE(nets[1]->peers.count(gone));
    EXPECT_EQ(srv.peers.size(), 2u);
    // The sync relay keeps the others' link alive.
    EXPECT_LT(nets[0]->silence(), Net::SILENCE_WARN);
}

// Three headless clients on real ENet stand at their places; each sees the
// other two there within half a second, and a shot of one at another does
// its damage exactly once.
TEST(NetEnet, three_clients_see_each_other_in_place_and_a_shot_lands_once) {
    EnetRig rig;
    rig.server = std::make_unique<NetPeer>();
    Net& srv = *static_cast<Net*>(rig.server->tree.root()->add_child(std::make_unique<Net>(
        rig.config("server", {"--server", "--world=" + (rig.dir.path / "w.json").string()}))));
    ASSERT_TRUE(srv.is_server());
    std::vector<Net*> nets;
    for (const char* nick : {"Аня", "Боря", "Вика"}) {
        rig.clients.push_back(std::make_unique<NetPeer>());
        Net* n = static_cast<Net*>(rig.clients.back()->tree.root()->add_child(std::make_unique<Net>(rig.config(nick))));
        ASSERT_TRUE(n->join("127.0.0.1", rig.port, nick));
        nets.push_back(n);
    }
    rig.frames_until([&] {
        for (Net* n : nets)
            if (n->peers.size() != 2) return false;
        return true;
    });
    // Away from the landing point: inside its guard no damage passes.
    const glm::vec3 spot[3] = {{3000, 0, 0}, {3000, 20, 0}, {3000, 0, 30}};
    auto push_all = [&] {
        for (size_t k = 0; k < 3; ++k)
            nets[k]->send(1, "push", {NetValue(spot[k]), NetValue(glm::vec3(0, 0, -1)), NetValue(glm::vec3(0, 0, 1)),
                                      NetValue(1), NetValue(-1), NetValue(0)});
    };
    auto all_in_place = [&] {
        for (size_t k = 0; k < 3; ++k)
            for (size_t o = 0; o < 3; ++o) {
                if (o == k) continue;
                auto it = nets[k]->peers.find(nets[o]->rpc().local_id());
                if (it == nets[k]->peers.end() || it->second.pos != spot[o]) return false;
            }
        return true;
    };
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::milliseconds(500);
    while (!all_in_place() && std::chrono::steady_clock::now() < end) {
        push_all();
        srv.tree()->frame(1.0 / 60.0);
        for (auto& c : rig.clients) c->tree.frame(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(all_in_place()) << "not everyone in place within 0.5 s";

    int hits = 0;
    double dmg = 0.0;
    nets[1]->pvp_hurt_received.connect([&](double d, std::string who, glm::dvec3) {
        ++hits;
        dmg = d;
        EXPECT_EQ(who, "Аня");
    });
    // A's blaster and cell are in the server's copy of its bag; the spots
    // stand on no real ground, so the server's sight lines see open sky.
    for (const int64_t item : {int64_t(ItemIds::BLASTER), int64_t(ItemIds::ENERGY_CELL)})
        KitLedger::grant(*srv.world.accounts.find(srv.peers.at(nets[0]->rpc().local_id()).acc), item, 1);
    OpenSky sky;
    srv.arms().set_sight_view(&sky);
    static_cast<AvatarLink&>(*nets[0]).ask_pvp_shot(nets[1]->rpc().local_id(), 12.0);
    rig.frames_until([&] { return hits > 0; }, 2.0);
    rig.frames_until([] { return false; }, 0.3);
    EXPECT_EQ(hits, 1);
    EXPECT_DOUBLE_EQ(dmg, 12.0);
}
