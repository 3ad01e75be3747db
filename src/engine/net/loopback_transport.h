#pragma once
// An in-process transport for tests: one server and any number of clients in
// one thread, packets delivered in order and without loss. A test can reach
// into any endpoint's inbox to drop, reorder or forge packets.
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "engine/net/net_transport.h"

namespace engine {

class LoopbackTransport;

class LoopbackHub {
public:
    LoopbackHub();
    // The server endpoint (id 1); nullptr when the hub already has one.
    std::unique_ptr<LoopbackTransport> listen();
    // A client; without a live server its first poll reports ConnectionFailed.
    // `address` is what the server sees as the client's network address.
    std::unique_ptr<LoopbackTransport> connect(const std::string& address = "127.0.0.1");

    // Pending events of an endpoint (1 = the server, else a client's id).
    std::deque<TransportEvent>& inbox(int endpoint);
    // Puts raw bytes into an endpoint's inbox as if `from` had sent them.
    void inject(int endpoint, int from, int channel, std::vector<uint8_t> bytes);

    struct State;

private:
    std::shared_ptr<State> _state;
};

class LoopbackTransport final : public NetTransport {
public:
    LoopbackTransport(std::shared_ptr<LoopbackHub::State> state, int endpoint, bool server);
    ~LoopbackTransport() override;

    bool is_server() const override { return _server; }
    int local_id() const override { return _server ? SERVER_ID : (_up ? _endpoint : 0); }
    bool is_connected() const override { return _server || _up; }
    void poll(std::vector<TransportEvent>& out) override;
    bool send(int peer, int channel, TransferMode mode, std::span<const uint8_t> data) override;
    void flush() override {}
    std::vector<int> peers() const override;
    void disconnect_peer(int peer) override;
    void close() override;
    int round_trip_ms(int peer) const override;
    uint64_t received_bytes() const override;
    void set_peer_timeout(int peer, uint32_t min_ms, uint32_t max_ms) override;
    int64_t next_peer_id() const override;
    void set_next_peer_id(int64_t id) override;
    std::string peer_address(int peer) const override;

    // The last time-out set for a peer, {0, 0} when none (tests).
    std::pair<uint32_t, uint32_t> peer_timeout(int peer) const;

private:
    std::shared_ptr<LoopbackHub::State> _state;
    int _endpoint;
    bool _server;
    bool _up = false;
    bool _closed = false;
    std::map<int, std::pair<uint32_t, uint32_t>> _timeouts;
};

}  // namespace engine
