#include "engine/net/enet_transport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace engine;

namespace {

// Services every host in turn (each host only ever from this thread) until
// `done` holds or two seconds pass.
template <class Done>
bool pump_until(std::vector<NetTransport*> hosts, std::vector<std::vector<TransportEvent>>& got, Done done) {
    got.resize(hosts.size());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < end) {
        for (size_t i = 0; i < hosts.size(); ++i) {
            hosts[i]->poll(got[i]);
            hosts[i]->flush();
        }
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

int count(const std::vector<TransportEvent>& evs, TransportEvent::Kind kind, int channel = -1) {
    int n = 0;
    for (const auto& e : evs) n += e.kind == kind && (channel < 0 || e.channel == channel);
    return n;
}

}  // namespace

TEST(EnetTransport, a_busy_port_cannot_be_opened_twice) {
    auto first = EnetTransport::listen_on("127.0.0.1", 0, 4);
    ASSERT_TRUE(first);
    ASSERT_GT(first->bound_port(), 0);
    EXPECT_FALSE(EnetTransport::listen_on("127.0.0.1", first->bound_port(), 4));
    EXPECT_FALSE(EnetTransport::connect("", 27015));
}

TEST(EnetTransport, clients_get_ids_of_their_own_and_voice_never_holds_up_channel_0) {
    auto server = EnetTransport::listen_on("127.0.0.1", 0, 4);
    ASSERT_TRUE(server);
    server->set_next_peer_id(40);
    auto a = EnetTransport::connect("127.0.0.1", server->bound_port());
    auto b = EnetTransport::connect("127.0.0.1", server->bound_port());
    ASSERT_TRUE(a && b);
    std::vector<std::vector<TransportEvent>> got;
    ASSERT_TRUE(pump_until({server.get(), a.get(), b.get()}, got, [&] { return a->is_connected() && b->is_connected(); }));
    EXPECT_GE(a->local_id(), 40);
    EXPECT_GE(b->local_id(), 40);
    EXPECT_NE(a->local_id(), b->local_id());
    EXPECT_EQ(server->next_peer_id(), 42);
    EXPECT_EQ(count(got[0], TransportEvent::Kind::PeerConnected), 2);

    got.assign(3, {});
    const std::vector<uint8_t> voice(1200, 0x55);
    for (int i = 0; i < 300; ++i) a->send(1, 2, TransferMode::UnreliableOrdered, voice);
    const std::vector<uint8_t> block = {7, 7, 7};
    a->send(1, 0, TransferMode::Reliable, block);
    ASSERT_TRUE(pump_until({server.get(), a.get(), b.get()}, got,
                           [&] { return count(got[0], TransportEvent::Kind::Packet, 0) == 1; }));
    for (const auto& e : got[0])
        if (e.kind == TransportEvent::Kind::Packet) {
            EXPECT_EQ(e.peer, a->local_id());
        }

    // Leaving is seen by the server; a kicked client sees the server gone.
    got.assign(3, {});
    const int bid = b->local_id();
    a->close();
    server->disconnect_peer(bid);
    ASSERT_TRUE(pump_until({server.get(), b.get()}, got, [&] {
        return count(got[0], TransportEvent::Kind::PeerDisconnected) == 2 &&
               count(got[1], TransportEvent::Kind::ServerDisconnected) == 1;
    }));
    EXPECT_TRUE(server->peers().empty());
}
