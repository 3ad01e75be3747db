#pragma once
// What the remote-call layer needs of a packet transport: a server host with
// many peers or a client with one connection to the server (peer 1). The real
// one is ENet over UDP; tests use an in-process loopback.
//
// A transport is serviced only by the thread that owns it: poll() and send()
// are never called from two threads.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class TransferMode : uint8_t {
    Reliable,           // delivered, in order with the channel's reliable packets
    UnreliableOrdered,  // may be lost; an older packet than one already delivered is dropped
    Unreliable,         // may be lost or reordered
};

struct TransportEvent {
    enum class Kind {
        PeerConnected,       // server: a client connected (peer = its id)
        PeerDisconnected,    // server: a client is gone
        ConnectedToServer,   // client: the connection stands and local_id() is known
        ConnectionFailed,    // client: the connection could not be made
        ServerDisconnected,  // client: the server is gone
        Packet,              // a packet from peer on channel
    };
    Kind kind = Kind::Packet;
    int peer = 0;
    int channel = 0;
    std::vector<uint8_t> data;
};

class NetTransport {
public:
    static constexpr int SERVER_ID = 1;
    static constexpr int CHANNELS = 3;

    virtual ~NetTransport() = default;

    virtual bool is_server() const = 0;
    // 1 on the server; the id the server gave this client once connected, else 0.
    virtual int local_id() const = 0;
    // Client: the connection to the server stands. Server: always true.
    virtual bool is_connected() const = 0;

    // Services the host until it has nothing more, appending what happened.
    virtual void poll(std::vector<TransportEvent>& out) = 0;
    // Queues a packet to one peer (the server is peer 1 for a client).
    virtual bool send(int peer, int channel, TransferMode mode, std::span<const uint8_t> data) = 0;
    // Pushes queued packets onto the wire.
    virtual void flush() = 0;

    // Server: the connected peers. Client: {1} while connected.
    virtual std::vector<int> peers() const = 0;
    // Ends one connection gracefully (the peer is told); the disconnect event follows.
    virtual void disconnect_peer(int peer) = 0;
    // Ends every connection now and frees the host.
    virtual void close() = 0;

    // Round-trip time in milliseconds as the transport measures it, -1 unknown.
    virtual int round_trip_ms(int peer) const = 0;
    // Bytes received so far by this host, every kind of traffic included.
    virtual uint64_t received_bytes() const = 0;
    // Shortens (or lengthens) how long an unanswered connection lives.
    virtual void set_peer_timeout(int peer, uint32_t min_ms, uint32_t max_ms) = 0;

    // Server: the network address a peer connects from (IPv4 text, no port);
    // "" when unknown. Limits per address key on it.
    virtual std::string peer_address(int peer) const = 0;

    // Server: the id the next client gets. Ids are never given twice while
    // the caller carries this counter over (a world keeps it across restarts).
    virtual int64_t next_peer_id() const = 0;
    virtual void set_next_peer_id(int64_t id) = 0;
};

}  // namespace engine
