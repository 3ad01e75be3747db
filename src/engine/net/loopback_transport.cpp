/*
 * Connects a server and its clients inside one process, with queues in place of sockets. The hub
 * and its transports share one state, in which every endpoint has an inbox: sending appends to the
 * other side's inbox, and poll() empties one's own in order. The set of links changes at once,
 * while a client learns of its connection or its end when it polls. Nothing here locks, so hub and
 * transports need to be used from one thread at a time.
 */
#include "engine/net/loopback_transport.h"

#include <set>

namespace engine {

// Held by shared_ptr, so a transport may outlive the hub that made it.
struct LoopbackHub::State {
    bool server_up = false;
    int64_t next_id = 2;
    std::set<int> links;  // clients connected to the server
    std::map<int, std::deque<TransportEvent>> inboxes;
    std::map<int, uint64_t> received;
    std::map<int, std::string> addresses;  // client id -> its address

    void push(int endpoint, TransportEvent ev) {
        // Counts payload bytes when they are queued, not when they are polled; connection events
        // add nothing.
        if (ev.kind == TransportEvent::Kind::Packet) received[endpoint] += ev.data.size();
        inboxes[endpoint].push_back(std::move(ev));
    }
};

LoopbackHub::LoopbackHub() : _state(std::make_shared<State>()) {}

std::unique_ptr<LoopbackTransport> LoopbackHub::listen() {
    // One server at a time; its close() makes room for another, and the id counter carries on from
    // where it was.
    if (_state->server_up) return nullptr;
    _state->server_up = true;
    return std::make_unique<LoopbackTransport>(_state, NetTransport::SERVER_ID, true);
}

std::unique_ptr<LoopbackTransport> LoopbackHub::connect(const std::string& address) {
    if (!_state->server_up) {
        // A client endpoint that never connects: a negative key of its own.
        const int key = -int(_state->inboxes.size()) - 1;
        _state->push(key, {TransportEvent::Kind::ConnectionFailed, NetTransport::SERVER_ID, 0, {}});
        return std::make_unique<LoopbackTransport>(_state, key, false);
    }
    const int id = int(_state->next_id++);
    // The link exists before either side polls, so the server can already send to this id. The
    // client's own send() fails until it has polled ConnectedToServer.
    _state->links.insert(id);
    _state->addresses[id] = address;
    _state->push(NetTransport::SERVER_ID, {TransportEvent::Kind::PeerConnected, id, 0, {}});
    _state->push(id, {TransportEvent::Kind::ConnectedToServer, NetTransport::SERVER_ID, 0, {}});
    return std::make_unique<LoopbackTransport>(_state, id, false);
}

std::deque<TransportEvent>& LoopbackHub::inbox(int endpoint) { return _state->inboxes[endpoint]; }

// Skips the link and channel checks of send(), so a packet can be made to come from any id, on any
// channel.
void LoopbackHub::inject(int endpoint, int from, int channel, std::vector<uint8_t> bytes) {
    _state->push(endpoint, {TransportEvent::Kind::Packet, from, channel, std::move(bytes)});
}

LoopbackTransport::LoopbackTransport(std::shared_ptr<LoopbackHub::State> state, int endpoint, bool server)
    : _state(std::move(state)), _endpoint(endpoint), _server(server) {}

LoopbackTransport::~LoopbackTransport() { close(); }

void LoopbackTransport::poll(std::vector<TransportEvent>& out) {
    if (_closed) return;
    auto& in = _state->inboxes[_endpoint];
    while (!in.empty()) {
        TransportEvent ev = std::move(in.front());
        in.pop_front();
        // _up follows the events as they are delivered, so the client's view changes in step with
        // what its caller sees.
        if (ev.kind == TransportEvent::Kind::ConnectedToServer) _up = true;
        if (ev.kind == TransportEvent::Kind::ServerDisconnected) _up = false;
        out.push_back(std::move(ev));
    }
}

// The transfer mode is ignored: packets arrive in the order sent, whatever it is.
bool LoopbackTransport::send(int peer, int channel, TransferMode, std::span<const uint8_t> data) {
    if (_closed || channel < 0 || channel >= CHANNELS) return false;
    if (_server) {
        if (!_state->links.count(peer)) return false;
        _state->push(peer, {TransportEvent::Kind::Packet, SERVER_ID, channel, {data.begin(), data.end()}});
    } else {
        // Both tests are needed: _up stays true after the server cuts the link, until
        // ServerDisconnected is polled.
        if (!_up || peer != SERVER_ID || !_state->links.count(_endpoint)) return false;
        _state->push(SERVER_ID, {TransportEvent::Kind::Packet, _endpoint, channel, {data.begin(), data.end()}});
    }
    return true;
}

std::vector<int> LoopbackTransport::peers() const {
    if (_server) return std::vector<int>(_state->links.begin(), _state->links.end());
    if (_up) return {SERVER_ID};
    return {};
}

void LoopbackTransport::disconnect_peer(int peer) {
    if (_closed) return;
    const int client = _server ? peer : _endpoint;
    if (!_server && peer != SERVER_ID) return;
    // Erasing first makes a second call a no-op, so each side gets one event per link. Packets
    // already queued stay ahead of that event and are still delivered.
    if (!_state->links.erase(client)) return;
    _state->push(SERVER_ID, {TransportEvent::Kind::PeerDisconnected, client, 0, {}});
    _state->push(client, {TransportEvent::Kind::ServerDisconnected, SERVER_ID, 0, {}});
}

void LoopbackTransport::close() {
    if (_closed) return;
    // Set first, so the destructor's call after an explicit close() does nothing.
    _closed = true;
    if (_server) {
        for (int id : _state->links) _state->push(id, {TransportEvent::Kind::ServerDisconnected, SERVER_ID, 0, {}});
        // With the links gone, a client that closes later queues nothing for a server that has
        // left.
        _state->links.clear();
        _state->server_up = false;
    } else if (_state->links.erase(_endpoint)) {
        _state->push(SERVER_ID, {TransportEvent::Kind::PeerDisconnected, _endpoint, 0, {}});
    }
    // Events not yet polled are discarded; the count of received bytes stays readable.
    _state->inboxes.erase(_endpoint);
    _up = false;
}

int LoopbackTransport::round_trip_ms(int peer) const {
    if (_server) return _state->links.count(peer) ? 0 : -1;
    return (_up && peer == SERVER_ID) ? 0 : -1;
}

uint64_t LoopbackTransport::received_bytes() const {
    auto it = _state->received.find(_endpoint);
    return it == _state->received.end() ? 0 : it->second;
}

void LoopbackTransport::set_peer_timeout(int peer, uint32_t min_ms, uint32_t max_ms) {
    // Kept for peer_timeout() to report; no link here ends by time.
    _timeouts[peer] = {min_ms, max_ms};
}

std::pair<uint32_t, uint32_t> LoopbackTransport::peer_timeout(int peer) const {
    auto it = _timeouts.find(peer);
    return it == _timeouts.end() ? std::pair<uint32_t, uint32_t>{0, 0} : it->second;
}

int64_t LoopbackTransport::next_peer_id() const { return _state->next_id; }

void LoopbackTransport::set_next_peer_id(int64_t id) {
    // Ignored on a client, because the counter is shared and belongs to the server side.
    if (_server) _state->next_id = id < 2 ? 2 : id;
}

std::string LoopbackTransport::peer_address(int peer) const {
    // The stored address outlives the link, so this check is what hides it once the peer is gone.
    if (!_server || !_state->links.count(peer)) return "";
    auto it = _state->addresses.find(peer);
    return it == _state->addresses.end() ? "" : it->second;
}

}  // namespace engine
