#include "engine/net/enet_transport.h"

#include <gtest/gtest.h>

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine_net/forged_connects.h"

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

// Connect requests that never finish hold a slot only briefly: past a grace
// second they give way whenever their address runs out of room, every one is
// dropped after HALF_OPEN_MS, and a real client from the same address gets in
// while they keep coming.
TEST(EnetTransport, connect_requests_that_never_finish_do_not_fill_the_server) {
    auto server = EnetTransport::listen_on("127.0.0.1", 0, 50);
    ASSERT_TRUE(server);
    ForgedConnects forged(server->bound_port());
    std::unique_ptr<EnetTransport> real;
    std::vector<TransportEvent> ev, mine;
    auto service = [&](double seconds, const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        do {
            server->poll(ev);
            server->flush();
            if (real) {
                real->poll(mine);
                real->flush();
            }
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } while (std::chrono::steady_clock::now() < end);
        return false;
    };
    auto never = [] { return false; };
    for (int k = 0; k < 80; ++k) ASSERT_TRUE(forged.send_one());
    service(0.1, never);
    EXPECT_GT(server->half_open_count(), 0);
    EXPECT_LE(server->half_open_count(), EnetTransport::PEERS_PER_ADDRESS);
    service(EnetTransport::HALF_OPEN_GRACE_MS / 1000.0 + 0.1, never);
    EXPECT_LE(server->half_open_count(), EnetTransport::PEERS_PER_ADDRESS - EnetTransport::ADDRESS_ROOM);

    // Ten more requests a second while a real client joins.
    real = EnetTransport::connect("127.0.0.1", server->bound_port());
    ASSERT_TRUE(real);
    auto next = std::chrono::steady_clock::now();
    ASSERT_TRUE(service(5.0, [&] {
        if (std::chrono::steady_clock::now() >= next) {
            next += std::chrono::milliseconds(100);
            forged.send_one();
        }
        return real->is_connected();
    }));
    EXPECT_EQ(server->peers().size(), 1u);
    EXPECT_EQ(server->peer_address(server->peers().front()), "127.0.0.1");

    // Left alone, the open handshakes are gone within HALF_OPEN_MS.
    service(0.3, never);
    EXPECT_GT(server->half_open_count(), 0);
    service(EnetTransport::HALF_OPEN_MS / 1000.0, never);
    EXPECT_EQ(server->half_open_count(), 0);
    EXPECT_TRUE(real->is_connected());
}

// Requests from many addresses, none near its own limit, never hold more than
// HALF_OPEN_MOST slots after a poll, young or not; a server for four clients
// still takes four real ones while they keep coming.
TEST(EnetTransport, open_handshakes_from_many_addresses_keep_to_their_share) {
    constexpr int CLIENTS = 4;
    auto server = EnetTransport::listen_on("127.0.0.1", 0, CLIENTS);
    ASSERT_TRUE(server);
    ForgedConnects forged(server->bound_port());
    uint32_t source = 0;
    int most_open = 0;
    std::vector<std::unique_ptr<EnetTransport>> real;
    std::vector<TransportEvent> ev, mine;
    auto round = [&] {
        for (int k = 0; k < 8; ++k) forged.send_one((127u << 24) | (9u << 16) | (1u + source++ % 500u));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        server->poll(ev);
        server->flush();
        most_open = std::max(most_open, server->half_open_count());
        for (auto& r : real) {
            r->poll(mine);
            r->flush();
        }
    };
    for (int k = 0; k < 40; ++k) round();
    EXPECT_EQ(forged.sent(), 320);
    EXPECT_EQ(most_open, EnetTransport::HALF_OPEN_MOST);
    for (int k = 0; k < CLIENTS; ++k) real.push_back(EnetTransport::connect("127.0.0.1", server->bound_port()));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    auto all_in = [&] { return std::all_of(real.begin(), real.end(), [](const auto& r) { return r && r->is_connected(); }); };
    while (!all_in() && std::chrono::steady_clock::now() < end) round();
    EXPECT_TRUE(all_in());
    EXPECT_EQ(server->peers().size(), size_t(CLIENTS));
    EXPECT_LE(most_open, EnetTransport::HALF_OPEN_MOST);
}

// No message is larger than the codec's limit: a host refuses the first
// fragment of a bigger packet (nothing is assembled) and will not send one.
TEST(EnetTransport, packets_beyond_the_codec_limit_are_refused) {
    auto server = EnetTransport::listen_on("127.0.0.1", 0, 4);
    ASSERT_TRUE(server);
    // A hostile client is a bare ENet host with ENet's own 32 MB limit.
    ENetHost* raw = enet_host_create(nullptr, 1, NetTransport::CHANNELS, 0, 0);
    ASSERT_NE(raw, nullptr);
    ENetAddress addr{};
    enet_address_set_host_ip(&addr, "127.0.0.1");
    addr.port = enet_uint16(server->bound_port());
    ENetPeer* peer = enet_host_connect(raw, &addr, NetTransport::CHANNELS, 0);
    ASSERT_NE(peer, nullptr);
    std::vector<TransportEvent> ev;
    auto service = [&](double seconds, const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            server->poll(ev);
            server->flush();
            ENetEvent e;
            while (enet_host_service(raw, &e, 0) > 0)
                if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    };
    ASSERT_TRUE(service(2.0, [&] { return peer->state == ENET_PEER_STATE_CONNECTED && !server->peers().empty(); }));
    auto send = [&](size_t bytes, uint8_t fill) {
        ENetPacket* p = enet_packet_create(nullptr, bytes, ENET_PACKET_FLAG_RELIABLE);
        std::memset(p->data, fill, bytes);
        ASSERT_EQ(enet_peer_send(peer, 0, p), 0);
    };
    auto largest = [&] {
        size_t n = 0;
        for (const auto& e : ev)
            if (e.kind == TransportEvent::Kind::Packet) n = std::max(n, e.data.size());
        return n;
    };
    // The largest packet the codec takes still arrives whole.
    send(NetCodec::MAX_PACKET_BYTES, 7);
    EXPECT_TRUE(service(3.0, [&] { return largest() == NetCodec::MAX_PACKET_BYTES; }));
    ev.clear();
    send(NetCodec::MAX_PACKET_BYTES + 1, 8);
    service(1.0, [] { return false; });
    EXPECT_EQ(largest(), 0u);

    // Our own client refuses to send one.
    auto client = EnetTransport::connect("127.0.0.1", server->bound_port());
    ASSERT_TRUE(client);
    std::vector<std::vector<TransportEvent>> got;
    ASSERT_TRUE(pump_until({server.get(), client.get()}, got, [&] { return client->is_connected(); }));
    const std::vector<uint8_t> big(NetCodec::MAX_PACKET_BYTES + 1, 1);
    EXPECT_FALSE(client->send(NetTransport::SERVER_ID, 0, TransferMode::Reliable, big));
    EXPECT_TRUE(client->send(NetTransport::SERVER_ID, 0, TransferMode::Reliable, std::span(big).first(1000)));
    enet_host_destroy(raw);
}

// One address cannot take every slot of the server, even with handshakes
// that finish: connections beyond PEERS_PER_ADDRESS are not answered.
TEST(EnetTransport, one_address_holds_a_limited_number_of_connections) {
    auto server = EnetTransport::listen_on("127.0.0.1", 0, 50);
    ASSERT_TRUE(server);
    std::vector<std::unique_ptr<EnetTransport>> clients;
    std::vector<NetTransport*> hosts = {server.get()};
    for (int k = 0; k < EnetTransport::PEERS_PER_ADDRESS; ++k) {
        clients.push_back(EnetTransport::connect("127.0.0.1", server->bound_port()));
        ASSERT_TRUE(clients.back());
        hosts.push_back(clients.back().get());
    }
    std::vector<std::vector<TransportEvent>> got;
    auto all_in = [&] {
        for (auto& c : clients)
            if (!c->is_connected()) return false;
        return true;
    };
    ASSERT_TRUE(pump_until(hosts, got, all_in));
    auto extra = EnetTransport::connect("127.0.0.1", server->bound_port());
    ASSERT_TRUE(extra);
    hosts.push_back(extra.get());
    EXPECT_FALSE(pump_until(hosts, got, [&] { return extra->is_connected(); }));
    EXPECT_EQ(server->peers().size(), size_t(EnetTransport::PEERS_PER_ADDRESS));
}

namespace {

// A bare ENet client from an address of its own in 127.0.0.0/8, as players
// behind many routers come: it only connects, and notes what it heard. It is
// in once the server gave it its id (the server has taken it then), refused
// when it heard a disconnect before.
class RawClient {
public:
    RawClient(uint32_t source, int port) {
        ENetAddress from{};
        from.host = ENET_HOST_TO_NET_32(source);
        _host = enet_host_create(&from, 1, 3, 0, 0);
        if (!_host) return;
        ENetAddress to{};
        enet_address_set_host_ip(&to, "127.0.0.1");
        to.port = enet_uint16(port);
        _peer = enet_host_connect(_host, &to, 3, 0);
        enet_host_flush(_host);
    }
    ~RawClient() {
        if (_peer && in) enet_peer_disconnect_now(_peer, 0);
        if (_host) enet_host_destroy(_host);
    }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;
    void service() {
        if (!_host) return;
        ENetEvent ev;
        while (enet_host_service(_host, &ev, 0) > 0) {
            if (ev.type == ENET_EVENT_TYPE_DISCONNECT) {
                refused = !in;
                in = false;
                _peer = nullptr;
            }
            if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
                if (ev.channelID == 1) in = true;
                enet_packet_destroy(ev.packet);
            }
        }
    }
    bool ok() const { return _host && _peer; }
    bool in = false, refused = false;

private:
    ENetHost* _host = nullptr;
    ENetPeer* _peer = nullptr;
};

// Clients of one server, all serviced from this thread, each from a loopback
// address of its own.
struct Crowd {
    std::unique_ptr<EnetTransport> server;
    std::vector<std::unique_ptr<RawClient>> clients;
    std::vector<TransportEvent> server_events;
    uint32_t next_source = (127u << 24) | (30u << 16) | 1u;

    explicit Crowd(int max_clients) : server(EnetTransport::listen_on("127.0.0.1", 0, max_clients)) {}
    RawClient& add() {
        clients.push_back(std::make_unique<RawClient>(next_source++, server->bound_port()));
        return *clients.back();
    }
    void service() {
        server->poll(server_events);
        server->flush();
        for (auto& c : clients)
            if (c) c->service();
    }
    // Clients that are in or were told their connect failed.
    int heard(int* in = nullptr) const {
        int n = 0, connected = 0;
        for (const auto& c : clients) {
            if (!c) continue;
            connected += c->in;
            n += c->in || c->refused;
        }
        if (in) *in = connected;
        return n;
    }
};

}  // namespace

// A restarted server that every player rejoins within one frame: each hears
// within a few seconds, and all who fit get in.
TEST(EnetTransport, a_burst_of_connects_within_one_frame_is_answered_in_full) {
    struct Case {
        int places, joins, at_least_in;
    };
    const Case cases[] = {{50, 50, 50}, {50, 80, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.joins << " joins for " << c.places << " places");
        Crowd crowd(c.places);
        ASSERT_TRUE(crowd.server);
        for (int k = 0; k < c.joins; ++k) ASSERT_TRUE(crowd.add().ok());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // every request waits at the server
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        int in = 0;
        while (crowd.heard(&in) < c.joins && std::chrono::steady_clock::now() < end) {
            crowd.service();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_EQ(crowd.heard(&in), c.joins);
        EXPECT_GE(in, c.at_least_in);
    }
}

// Empty datagrams queued ahead of a player's packet: one poll reads past all
// of them to the packet, however many passes ENet would make.
TEST(EnetTransport, one_poll_reads_past_hundreds_of_empty_datagrams) {
    auto server = EnetTransport::listen_on("127.0.0.1", 0, 4);
    auto player = EnetTransport::connect("127.0.0.1", server->bound_port());
    std::vector<std::vector<TransportEvent>> got;
    ASSERT_TRUE(pump_until({server.get(), player.get()}, got, [&] { return player->is_connected(); }));
    std::vector<TransportEvent> events;
    server->poll(events);
    events.clear();
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(uint16_t(server->bound_port()));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int k = 0; k < 400; ++k) ::sendto(fd, "", 0, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    ::close(fd);
    const uint8_t word[] = {7, 7, 7};
    ASSERT_TRUE(player->send(NetTransport::SERVER_ID, 0, TransferMode::Reliable, word));
    player->flush();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    server->poll(events);
    EXPECT_EQ(count(events, TransportEvent::Kind::Packet), 1);
}

// With 49 of 50 places taken and forged connects from a thousand addresses
// arriving sixty a second, every real join finds a slot for its first
// request: it is in before ENet would send that request again (after 500 ms),
// well inside the second a player waits.
TEST(EnetTransport, a_nearly_full_server_keeps_a_slot_for_a_real_join) {
    Crowd crowd(50);
    ASSERT_TRUE(crowd.server);
    // The 49 join a few at a time, as players do.
    int in = 0;
    for (int k = 0; k < 49; ++k) {
        crowd.add();
        for (int i = 0; i < 5; ++i) {
            crowd.service();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    const auto settle = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while ((crowd.heard(&in), in) < 49 && std::chrono::steady_clock::now() < settle) {
        crowd.service();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(in, 49);
    ForgedConnects forged(crowd.server->bound_port());
    // The server's frame: what arrives within one is read in one poll.
    const auto FRAME = std::chrono::microseconds(1000000 / 60);
    uint32_t source = 0;
    auto next_forged = std::chrono::steady_clock::now();
    int probes = 0, late = 0;
    while (probes < 16) {
        // A join every 200 ms through the flood.
        const auto wait_end = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        while (std::chrono::steady_clock::now() < wait_end) {
            while (std::chrono::steady_clock::now() >= next_forged) {
                next_forged += std::chrono::microseconds(1000000 / 60);
                forged.send_one((127u << 24) | (20u << 16) | (source++ % 1000u));
            }
            crowd.service();
            std::this_thread::sleep_for(FRAME);
        }
        // This frame's forged request comes just before the join.
        forged.send_one((127u << 24) | (20u << 16) | (source++ % 1000u));
        next_forged += std::chrono::microseconds(1000000 / 60);
        RawClient& probe = crowd.add();
        const auto asked = std::chrono::steady_clock::now();
        while (!probe.in && std::chrono::steady_clock::now() < asked + std::chrono::milliseconds(400)) {
            while (std::chrono::steady_clock::now() >= next_forged) {
                next_forged += std::chrono::microseconds(1000000 / 60);
                forged.send_one((127u << 24) | (20u << 16) | (source++ % 1000u));
            }
            crowd.service();
            std::this_thread::sleep_for(FRAME);
        }
        late += !probe.in;
        ++probes;
        // The probe leaves again, so the next one finds the same 49 of 50 players in.
        crowd.clients.back().reset();
    }
    EXPECT_EQ(late, 0) << "of " << probes << " joins";
    EXPECT_GT(forged.sent(), 150);
}
