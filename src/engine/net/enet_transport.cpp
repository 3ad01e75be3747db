#include "engine/net/enet_transport.h"

#include <enet/enet.h>

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "engine/core/log.h"
#include "engine/net/net_codec.h"

namespace engine {

namespace {

// ENet reads the wall clock for its timing, so a step of the system clock
// (an operator, a time service) made every command in flight look an hour
// old or an hour ahead, and dropped the peer. Before each call that reads
// its clock ENet is set to the steady clock instead; the value wraps at 2^32
// ms, which ENet's time comparisons allow for.
void use_steady_time() {
    using namespace std::chrono;
    enet_time_set(enet_uint32(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count()));
}

// ENet's process-wide set-up; on POSIX it holds no state, but the call is the
// library's contract. Done once, thread-safely.
bool enet_ready() {
    static const bool ok = enet_initialize() == 0;
    return ok;
}

constexpr int CONTROL_CHANNEL = 1;

int id_of(const ENetPeer* peer) { return int(reinterpret_cast<intptr_t>(peer->data)); }

uint64_t now_ms() {
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// ENet would otherwise reassemble a reliable packet of up to 32 MB before the
// codec drops it, and hold as much undelivered data per peer: a single peer
// could make a host keep tens of megabytes. No message is larger than the
// codec's limit, so fragments announcing more are refused as they come.
void limit_packets(ENetHost* host) {
    host->maximumPacketSize = NetCodec::MAX_PACKET_BYTES;
    host->maximumWaitingData = EnetTransport::WAITING_BYTES;
}

}  // namespace

// A connect request costs the sender one datagram and a peer slot for as long
// as the handshake stays open; ENet keeps such a slot for about half a minute.
// Here every handshake still open after HALF_OPEN_MS is dropped. Before that,
// handshakes open for longer than a real client needs (HALF_OPEN_GRACE_MS)
// give way, the oldest first, when their address runs out of room; and
// whenever fewer than SPARE_SLOTS slots are free the oldest give way, young
// or not: a flood of requests that never finish, from one address or a
// thousand, cannot shut out a player, while a burst of real joins that fits
// the free slots is dropped nowhere. Each one dropped hears a disconnect, so
// a real client that lost its place knows at once rather than waiting out
// its connect.
void EnetTransport::drop_half_open() {
    const uint64_t now = now_ms();
    struct Open {
        uint64_t order;
        uint64_t since;
        ENetPeer* peer;
    };
    std::vector<Open> open;
    std::map<enet_uint32, int> taken;  // slots held per address
    int free_slots = 0;
    for (size_t i = 0; i < _host->peerCount; ++i) {
        ENetPeer* p = &_host->peers[i];
        if (p->state == ENET_PEER_STATE_DISCONNECTED) {
            _half_open.erase(p);
            ++free_slots;
            continue;
        }
        if (p->state != ENET_PEER_STATE_ACKNOWLEDGING_CONNECT) {
            _half_open.erase(p);
            ++taken[p->address.host];
            continue;
        }
        auto [it, fresh] = _half_open.try_emplace(p, HalfOpen{p->connectID, now, _half_open_seen});
        if (!fresh && it->second.connect_id != p->connectID) it->second = HalfOpen{p->connectID, now, _half_open_seen};
        if (it->second.order == _half_open_seen) ++_half_open_seen;
        if (now - it->second.since >= HALF_OPEN_MS) {
            enet_peer_disconnect_now(p, 0);
            _half_open.erase(it);
            ++free_slots;
            continue;
        }
        ++taken[p->address.host];
        open.push_back({it->second.order, it->second.since, p});
    }
    std::sort(open.begin(), open.end(), [](const Open& a, const Open& b) { return a.order < b.order; });
    for (const Open& o : open) {
        int& held = taken[o.peer->address.host];
        const bool address_crowded = held > PEERS_PER_ADDRESS - ADDRESS_ROOM;
        const bool old = now - o.since >= HALF_OPEN_GRACE_MS;
        if (free_slots >= SPARE_SLOTS && !(old && address_crowded)) continue;
        enet_peer_disconnect_now(o.peer, 0);
        _half_open.erase(o.peer);
        --held;
        ++free_slots;
    }
}

int EnetTransport::half_open_count() const {
    int n = 0;
    if (_host)
        for (size_t i = 0; i < _host->peerCount; ++i) n += _host->peers[i].state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT;
    return n;
}

std::unique_ptr<EnetTransport> EnetTransport::listen(int port, int max_clients) {
    return listen_on("", port, max_clients);
}

std::unique_ptr<EnetTransport> EnetTransport::listen_on(const std::string& address, int port, int max_clients) {
    if (!enet_ready() || port < 0 || port > 65535 || max_clients < 1) return nullptr;
    ENetAddress addr{};
    addr.host = ENET_HOST_ANY;
    addr.port = enet_uint16(port);
    if (!address.empty() && enet_address_set_host_ip(&addr, address.c_str()) != 0) return nullptr;
    // The slots beyond max_clients are what open handshakes may hold (see
    // drop_half_open), so players always find theirs.
    ENetHost* host = enet_host_create(&addr, size_t(max_clients) + HALF_OPEN_MOST, CHANNELS, 0, 0);
    if (!host) return nullptr;
    limit_packets(host);
    host->duplicatePeers = PEERS_PER_ADDRESS;
    // The socket is read once a frame: what arrives in between must fit its
    // buffer, or the kernel drops players' packets with the rest. A flood of
    // 50,000 small datagrams a second fills ENet's 256 KiB within the frame.
    // The system caps the size at net.core.rmem_max.
    enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, RECEIVE_BUFFER_BYTES);
    std::unique_ptr<EnetTransport> t(new EnetTransport());
    t->_host = host;
    t->_server = true;
    t->_local_id = SERVER_ID;
    ENetAddress bound{};
    t->_port = enet_socket_get_address(host->socket, &bound) == 0 ? int(bound.port) : port;
    return t;
}

std::unique_ptr<EnetTransport> EnetTransport::connect(const std::string& host_name, int port) {
    if (!enet_ready() || host_name.empty() || port <= 0 || port > 65535) return nullptr;
    ENetAddress addr{};
    if (enet_address_set_host(&addr, host_name.c_str()) != 0) return nullptr;
    addr.port = enet_uint16(port);
    ENetHost* host = enet_host_create(nullptr, 1, CHANNELS, 0, 0);
    if (!host) return nullptr;
    limit_packets(host);
    ENetPeer* peer = enet_host_connect(host, &addr, CHANNELS, 0);
    if (!peer) {
        enet_host_destroy(host);
        return nullptr;
    }
    std::unique_ptr<EnetTransport> t(new EnetTransport());
    t->_host = host;
    t->_server_peer = peer;
    t->_port = port;
    return t;
}

EnetTransport::~EnetTransport() { close(); }

// ENet ends a receive pass at a datagram of no bytes, as if the socket were
// empty, so a pass that brings no event does not mean nothing is waiting: a
// stream of empty datagrams would leave real packets for later frames, and
// one pass for each of them spends the frame's time on nothing. They carry
// nothing for ENet, so they are read off here.
bool EnetTransport::socket_has_data() const {
    for (;;) {
        char byte = 0;
        const ssize_t n = ::recv(_host->socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT | MSG_TRUNC);
        if (n < 0 && errno == EINTR) continue;
        if (n != 0) return n > 0;
        ::recv(_host->socket, &byte, 1, MSG_DONTWAIT);
    }
}

void EnetTransport::poll(std::vector<TransportEvent>& out) {
    if (!_host) return;
    ENetEvent ev;
    const uint64_t until = now_ms() + DRAIN_MS;
    while (_host) {
        use_steady_time();
        const int got = enet_host_service(_host, &ev, 0);
        if (got < 0) break;
        if (got == 0) {
            // Bounded in time, so a sender faster than the server cannot hold the frame.
            if (!socket_has_data() || now_ms() >= until) break;
            // Each further pass may take new handshakes: keep them to their
            // share before the next one reads more.
            if (_server) drop_half_open();
            continue;
        }
        switch (ev.type) {
            case ENET_EVENT_TYPE_CONNECT:
                if (_server) {
                    const int id = int(_next_id);
                    _next_id = _next_id < INT32_MAX ? _next_id + 1 : 2;
                    ev.peer->data = reinterpret_cast<void*>(intptr_t(id));
                    _peers[id] = ev.peer;
                    // ENet would shed unreliable packets before sending them
                    // whenever the round trip jumps (a client's slow frames, a
                    // loaded server): relayed ship poses and state pushes went
                    // missing for seconds and a passenger's copy of a climbing
                    // ship fell 100-300 m behind. Game state is small and
                    // steady: the throttle never lowers, on both ends (ENet
                    // sends the setting to the client).
                    enet_peer_throttle_configure(ev.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                                 ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
                    NetBytes hello;
                    NetCodec::put_u32(uint32_t(id), hello);
                    ENetPacket* p = enet_packet_create(hello.data(), hello.size(), ENET_PACKET_FLAG_RELIABLE);
                    if (p && enet_peer_send(ev.peer, CONTROL_CHANNEL, p) != 0) enet_packet_destroy(p);
                    out.push_back({TransportEvent::Kind::PeerConnected, id, 0, {}});
                }
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                if (_server) {
                    const int id = id_of(ev.peer);
                    ev.peer->data = nullptr;
                    if (_peers.erase(id) > 0) out.push_back({TransportEvent::Kind::PeerDisconnected, id, 0, {}});
                } else {
                    const bool was_up = _local_id > 0;
                    _local_id = 0;
                    _server_peer = nullptr;
                    out.push_back({was_up ? TransportEvent::Kind::ServerDisconnected
                                          : TransportEvent::Kind::ConnectionFailed,
                                   SERVER_ID, 0, {}});
                }
                break;
            case ENET_EVENT_TYPE_RECEIVE: {
                const int from = _server ? id_of(ev.peer) : SERVER_ID;
                const uint8_t* d = ev.packet->data;
                const size_t n = ev.packet->dataLength;
                if (ev.channelID == CONTROL_CHANNEL) {
                    // Only the client learns its id here; anything else on the
                    // control channel is dropped.
                    size_t pos = 0;
                    uint32_t id = 0;
                    if (!_server && _local_id == 0 && NetCodec::get_u32(d, n, pos, id) && pos == n && id > 1 &&
                        id <= uint32_t(INT32_MAX)) {
                        _local_id = int(id);
                        out.push_back({TransportEvent::Kind::ConnectedToServer, SERVER_ID, 0, {}});
                    }
                } else if (from > 0 && (_server || _local_id > 0)) {
                    out.push_back({TransportEvent::Kind::Packet, from, int(ev.channelID), std::vector<uint8_t>(d, d + n)});
                }
                enet_packet_destroy(ev.packet);
                break;
            }
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
    if (_host && _server) drop_half_open();
}

ENetPeer* EnetTransport::peer_of(int id) const {
    if (!_server) return id == SERVER_ID ? _server_peer : nullptr;
    auto it = _peers.find(id);
    return it == _peers.end() ? nullptr : it->second;
}

bool EnetTransport::send(int peer, int channel, TransferMode mode, std::span<const uint8_t> data) {
    ENetPeer* p = peer_of(peer);
    if (!_host || !p || channel < 0 || channel >= CHANNELS || channel == CONTROL_CHANNEL) return false;
    if (!_server && _local_id == 0) return false;
    enet_uint32 flags = 0;
    switch (mode) {
        case TransferMode::Reliable:
            flags = ENET_PACKET_FLAG_RELIABLE;
            break;
        case TransferMode::UnreliableOrdered:
            flags = 0;  // ENet sequences unreliable packets per channel
            break;
        case TransferMode::Unreliable:
            flags = ENET_PACKET_FLAG_UNSEQUENCED;
            break;
    }
    ENetPacket* packet = enet_packet_create(data.data(), data.size(), flags);
    if (!packet) return false;
    if (enet_peer_send(p, enet_uint8(channel), packet) != 0) {
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

void EnetTransport::flush() {
    if (!_host) return;
    use_steady_time();
    enet_host_flush(_host);
}

std::vector<int> EnetTransport::peers() const {
    std::vector<int> ids;
    if (_server) {
        for (const auto& [id, p] : _peers) ids.push_back(id);
    } else if (_local_id > 0) {
        ids.push_back(SERVER_ID);
    }
    return ids;
}

void EnetTransport::disconnect_peer(int peer) {
    if (ENetPeer* p = peer_of(peer)) enet_peer_disconnect(p, 0);
}

void EnetTransport::close() {
    if (!_host) return;
    use_steady_time();  // disconnecting at once flushes
    if (_server) {
        for (const auto& [id, p] : _peers) enet_peer_disconnect_now(p, 0);
        _peers.clear();
        _half_open.clear();
    } else if (_server_peer) {
        enet_peer_disconnect_now(_server_peer, 0);
        _server_peer = nullptr;
    }
    enet_host_flush(_host);
    enet_host_destroy(_host);
    _host = nullptr;
    _local_id = _server ? SERVER_ID : 0;
}

int EnetTransport::round_trip_ms(int peer) const {
    const ENetPeer* p = peer_of(peer);
    return p ? int(p->roundTripTime) : -1;
}

uint64_t EnetTransport::received_bytes() const { return _host ? uint64_t(_host->totalReceivedData) : 0; }

std::string EnetTransport::peer_address(int peer) const {
    const ENetPeer* p = _server ? peer_of(peer) : nullptr;
    char text[64];
    if (!p || enet_address_get_host_ip(&p->address, text, sizeof text) != 0) return "";
    return text;
}

void EnetTransport::set_peer_timeout(int peer, uint32_t min_ms, uint32_t max_ms) {
    // A limit of 0 keeps ENet's default retry count.
    if (ENetPeer* p = peer_of(peer)) enet_peer_timeout(p, 0, min_ms, max_ms);
}

}  // namespace engine
