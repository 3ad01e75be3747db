#pragma once
// The UDP transport over ENet (IPv4 only). The server gives each client an id
// of its own (2, 3, ...) and tells it on channel 1 right after connecting;
// the client reports ConnectedToServer only once it knows that id. Channel 1
// carries nothing else.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/net/net_codec.h"
#include "engine/net/net_transport.h"

struct _ENetHost;
struct _ENetPeer;

namespace engine {

class EnetTransport final : public NetTransport {
public:
    // Connections one address may hold (ENet's duplicate-peer limit): a
    // household or a club behind one router, or a machine running a few
    // bots, but not a whole server filled from one machine.
    static constexpr int PEERS_PER_ADDRESS = 16;
    // A connect request whose handshake is not finished within HALF_OPEN_MS
    // is dropped. One open for HALF_OPEN_GRACE_MS already (far longer than a
    // real client's round trip) is dropped sooner when its address holds more
    // than PEERS_PER_ADDRESS - ADDRESS_ROOM slots.
    static constexpr uint64_t HALF_OPEN_MS = 3000;
    static constexpr uint64_t HALF_OPEN_GRACE_MS = 1000;
    static constexpr int ADDRESS_ROOM = 2;
    // Slots kept free after every receive pass: when fewer are, the oldest
    // open handshakes give way, young or not, so that the next real request
    // finds a slot even while the server is nearly full. A dropped handshake
    // is told so (its client hears a failed connect, not silence).
    static constexpr int SPARE_SLOTS = 4;
    // Slots beyond the players' own: what open handshakes may hold when every
    // player is in. A whole server's players may rejoin in one burst: their
    // handshakes share the free slots and none is dropped while SPARE_SLOTS
    // stay free.
    static constexpr int HALF_OPEN_MOST = 32;
    // Time one poll may spend reading while the socket still holds data: the
    // drain follows the socket, not a count of passes, since ENet ends a pass
    // at each empty datagram (those are read off here, two calls each).
    static constexpr uint64_t DRAIN_MS = 8;
    // The server socket's receive buffer (the system may give less).
    static constexpr int RECEIVE_BUFFER_BYTES = 4 << 20;
    // Received data a peer may have queued and not yet delivered.
    static constexpr size_t WAITING_BYTES = 4 * NetCodec::MAX_PACKET_BYTES;

    // A server on every IPv4 interface for max_clients connections (a few
    // more may connect for a moment, to be told the server is full); port 0
    // lets the system choose (see bound_port()). nullptr when the port cannot
    // be opened.
    static std::unique_ptr<EnetTransport> listen(int port, int max_clients);
    // The same on one address, e.g. "127.0.0.1" for tests.
    static std::unique_ptr<EnetTransport> listen_on(const std::string& address, int port, int max_clients);
    // A client connecting to host:port. nullptr when the address does not
    // resolve or the host cannot be made; a failed connection is reported by
    // poll() as ConnectionFailed.
    static std::unique_ptr<EnetTransport> connect(const std::string& host, int port);

    ~EnetTransport() override;

    int bound_port() const { return _port; }

    bool is_server() const override { return _server; }
    int local_id() const override { return _local_id; }
    bool is_connected() const override { return _server || _local_id > 0; }
    void poll(std::vector<TransportEvent>& out) override;
    bool send(int peer, int channel, TransferMode mode, std::span<const uint8_t> data) override;
    void flush() override;
    std::vector<int> peers() const override;
    void disconnect_peer(int peer) override;
    void close() override;
    int round_trip_ms(int peer) const override;
    uint64_t received_bytes() const override;
    void set_peer_timeout(int peer, uint32_t min_ms, uint32_t max_ms) override;
    int64_t next_peer_id() const override { return _next_id; }
    void set_next_peer_id(int64_t id) override { _next_id = id < 2 ? 2 : id; }
    std::string peer_address(int peer) const override;

    // Server: peer slots held by connect requests whose handshake is open.
    int half_open_count() const;

private:
    struct HalfOpen {
        uint32_t connect_id = 0;
        uint64_t since = 0;
        uint64_t order = 0;  // when seen, among all: the oldest gives way first
    };

    EnetTransport() = default;
    _ENetPeer* peer_of(int id) const;
    // Reads off the empty datagrams at the head of the socket; true when a
    // datagram with bytes waits.
    bool socket_has_data() const;
    void drop_half_open();

    _ENetHost* _host = nullptr;
    _ENetPeer* _server_peer = nullptr;  // client only
    bool _server = false;
    int _port = 0;
    int _local_id = 0;
    int64_t _next_id = 2;
    std::map<int, _ENetPeer*> _peers;  // server: id -> connection
    std::map<_ENetPeer*, HalfOpen> _half_open;  // server: slots with an open handshake
    uint64_t _half_open_seen = 0;
};

}  // namespace engine
