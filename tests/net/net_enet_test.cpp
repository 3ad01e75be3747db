// The real transport on the loopback address: one server and three clients,
// each with its own ENet host, all serviced from this one thread in turn.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/net/enet_transport.h"
#include "net_rig.h"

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
