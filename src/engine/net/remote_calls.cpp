/*
 * Keeps a table of declared remote methods, turns outgoing calls into packets and runs the
 * handlers of incoming ones. A call goes from call through call_each, which checks the arguments,
 * encodes them once and sends one packet per target. On the other end poll drains the transport
 * and passes packets to receive, which checks them against the same kind of table and finishes in
 * the handler or in drop. A method must be declared before it gets a handler or is called.
 * Sequence numbers belong to one transport and are cleared with it, while declarations and
 * handlers stay.
 */
#include "engine/net/remote_calls.h"

#include <chrono>

#include "engine/core/log.h"
#include "engine/net/net_codec.h"

namespace engine {

namespace {

constexpr double WARN_INTERVAL = 5.0;

// Monotonic, so a change of the system time cannot hold back or hurry the warnings.
double steady_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

RemoteCalls::RemoteCalls(std::function<double()> clock) : _clock(clock ? std::move(clock) : steady_seconds) {}

RemoteCalls::~RemoteCalls() { close_transport(); }

uint32_t RemoteCalls::method_id(std::string_view path, std::string_view name) {
    // FNV-1a over "path:name": stable across builds and machines.
    uint32_t h = 2166136261u;
    auto mix = [&h](std::string_view s) {
        // Unsigned, or bytes above 127 would be sign-extended into the upper bits of the hash.
        for (unsigned char c : s) {
            h ^= c;
            h *= 16777619u;
        }
    };
    mix(path);
    // Without the separator, path "ab" with name "c" would hash the same bytes as path "a" with
    // name "bc".
    mix(":");
    mix(name);
    return h;
}

bool RemoteCalls::declare(RemoteMethod m) {
    const uint32_t id = method_id(m.path, m.name);
    // Catches both a repeated declaration and two different names with one hash; the first
    // declaration stays in force.
    if (auto it = _methods.find(id); it != _methods.end()) {
        log_error(strf("[net] remote method %s:%s clashes with %s:%s", m.path.c_str(), m.name.c_str(),
                       it->second.method.path.c_str(), it->second.method.name.c_str()));
        return false;
    }
    if (m.channel < 0 || m.channel >= NetTransport::CHANNELS) return false;
    _methods.emplace(id, Entry{std::move(m), {}});
    return true;
}

bool RemoteCalls::set_handler(std::string_view path, std::string_view name, RpcHandler handler) {
    auto it = _methods.find(method_id(path, name));
    // An undeclared name can hash to a declared id, so both strings must match as well.
    if (it == _methods.end() || it->second.method.path != path || it->second.method.name != name) return false;
    it->second.handler = std::move(handler);
    return true;
}

// The pointer survives later declarations: entries are not erased, and an unordered_map keeps its
// elements in place when it rehashes.
const RemoteMethod* RemoteCalls::method(std::string_view path, std::string_view name) const {
    auto it = _methods.find(method_id(path, name));
    if (it == _methods.end() || it->second.method.path != path || it->second.method.name != name) return nullptr;
    return &it->second.method;
}

void RemoteCalls::set_transport(std::unique_ptr<NetTransport> transport) {
    close_transport();
    _transport = std::move(transport);
    ++_generation;
}

void RemoteCalls::close_transport() {
    if (_transport) _transport->close();
    _transport.reset();
    // The next connection numbers its calls from 1 again. A remembered 500 would make that 1 look
    // stale.
    _seq_out.clear();
    _seq_in.clear();
    // Tells a poll that is still walking its batch to stop; only the change matters, so
    // set_transport raising it twice does no harm.
    ++_generation;
}

// Changes args in place and may leave some converted when it returns false. Omitted trailing
// arguments are not filled in here: the receiver adds its own defaults in check_args.
bool RemoteCalls::coerce_out(const RemoteMethod& m, NetArgs& args) {
    if (args.size() > m.args.size()) return false;
    for (size_t i = 0; i < args.size(); ++i) {
        const NetKind want = m.args[i].kind;
        if (args[i].kind() == want) continue;
        // The receiver compares kinds exactly, so the widening has to happen before encoding.
        if (want == NetKind::Real && args[i].is(NetKind::Int)) {
            args[i] = NetValue(args[i].as_real());
            continue;
        }
        return false;
    }
    // Arguments left off must have defaults.
    for (size_t i = args.size(); i < m.args.size(); ++i)
        if (!m.args[i].fallback) return false;
    return true;
}

std::optional<NetBytes> RemoteCalls::encode_call(std::string_view path, std::string_view name, const NetArgs& args,
                                                 uint16_t seq) const {
    const RemoteMethod* m = method(path, name);
    if (!m) return std::nullopt;
    // A copy, because coerce_out may rewrite ints as reals.
    NetArgs out = args;
    if (!coerce_out(*m, out)) return std::nullopt;
    NetBytes bytes;
    NetCodec::put_u32(method_id(path, name), bytes);
    if (m->mode == TransferMode::UnreliableOrdered) NetCodec::put_u16(seq, bytes);
    NetCodec::encode_args(out, bytes);
    return bytes;
}

bool RemoteCalls::call(int peer, std::string_view path, std::string_view name, NetArgs args) {
    if (!_transport) return false;
    // With nobody connected the list is empty, and call_each then returns false.
    const std::vector<int> targets = peer == 0 ? _transport->peers() : std::vector<int>{peer};
    return call_each(targets, path, name, std::move(args));
}

bool RemoteCalls::call_each(std::span<const int> targets, std::string_view path, std::string_view name, NetArgs args) {
    if (!_transport) return false;
    const RemoteMethod* m = method(path, name);
    if (!m) {
        log_error(strf("[net] call of undeclared method %.*s:%.*s", int(path.size()), path.data(), int(name.size()),
                       name.data()));
        return false;
    }
    if (!coerce_out(*m, args)) {
        log_error(strf("[net] call of %s:%s with wrong arguments", m->path.c_str(), m->name.c_str()));
        return false;
    }
    NetBytes body;
    NetCodec::encode_args(args, body);
    // The 6 is the largest header, 4 bytes of id and 2 of sequence. It is counted for methods
    // without a sequence too, so one limit fits every mode.
    if (body.size() + 6 > NetCodec::MAX_PACKET_BYTES) {
        log_error(strf("[net] call of %s:%s too large (%zu bytes)", m->path.c_str(), m->name.c_str(), body.size()));
        return false;
    }
    bool ok = !targets.empty();
    for (int to : targets) {
        NetBytes packet;
        packet.reserve(body.size() + 6);
        NetCodec::put_u32(method_id(path, name), packet);
        // The counter starts at 0 and is raised first, so the first call carries 1. It is shared
        // by all unreliable-ordered methods on that channel to that peer.
        if (m->mode == TransferMode::UnreliableOrdered) NetCodec::put_u16(++_seq_out[{to, m->channel}], packet);
        packet.insert(packet.end(), body.begin(), body.end());
        // The send stands before "&& ok" so that a failure for one peer does not skip the rest.
        ok = _transport->send(to, m->channel, m->mode, packet) && ok;
    }
    return ok;
}

void RemoteCalls::poll() {
    if (!_transport) return;
    std::vector<TransportEvent> events;
    _transport->poll(events);
    const uint64_t gen = _generation;
    for (TransportEvent& ev : events) {
        // A handler may have closed or replaced the transport: the rest of
        // the batch belongs to a connection that no longer exists.
        if (_generation != gen) return;
        switch (ev.kind) {
            case TransportEvent::Kind::PeerConnected:
                peer_connected.emit(ev.peer);
                break;
            case TransportEvent::Kind::PeerDisconnected:
                // Forgotten before the signal goes out, so a peer that later returns under the
                // same id starts with fresh numbering in both directions.
                std::erase_if(_seq_in, [&](const auto& e) { return e.first.first == ev.peer; });
                std::erase_if(_seq_out, [&](const auto& e) { return e.first.first == ev.peer; });
                peer_disconnected.emit(ev.peer);
                break;
            case TransportEvent::Kind::ConnectedToServer:
                connected_to_server.emit();
                break;
            case TransportEvent::Kind::ConnectionFailed:
                connection_failed.emit();
                break;
            case TransportEvent::Kind::ServerDisconnected:
                server_disconnected.emit();
                break;
            case TransportEvent::Kind::Packet:
                receive(ev.peer, ev.channel, ev.data);
                break;
        }
    }
}

void RemoteCalls::flush() {
    if (_transport) _transport->flush();
}

// Every drop is counted and recorded, but logging is limited for all peers together. After a quiet
// spell, drops at 10, 11 and 12 s log the first and count two; one at 16 s is logged with those
// two added.
void RemoteCalls::drop(int from, const std::string& why, bool warn) {
    ++_dropped;
    _last_drop = why;
    if (!warn) return;
    const double now = _clock();
    if (now - _warn_at < WARN_INTERVAL) {
        ++_warn_suppressed;
        return;
    }
    if (_warn_suppressed > 0)
        log_warn(strf("[net] отброшен пакет от %d: %s (и ещё %d)", from, why.c_str(), _warn_suppressed));
    else
        log_warn(strf("[net] отброшен пакет от %d: %s", from, why.c_str()));
    _warn_at = now;
    _warn_suppressed = 0;
}

// Unlike coerce_out this accepts no int for a real. It also appends the missing defaults, so a
// handler sees the full declared argument list.
bool RemoteCalls::check_args(const RemoteMethod& m, NetArgs& args, std::string& why) const {
    if (args.size() > m.args.size()) {
        why = "too many arguments for " + m.name;
        return false;
    }
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i].kind() != m.args[i].kind) {
            why = strf("argument %zu of %s is %s, not %s", i, m.name.c_str(), net_kind_name(args[i].kind()),
                       net_kind_name(m.args[i].kind));
            return false;
        }
    }
    for (size_t i = args.size(); i < m.args.size(); ++i) {
        if (!m.args[i].fallback) {
            why = "missing arguments for " + m.name;
            return false;
        }
        args.push_back(*m.args[i].fallback);
    }
    return true;
}

// Works from the cheapest check to the dearest: size, id, channel and authority are settled before
// any argument is decoded. Each failure leaves through drop, with nothing run.
void RemoteCalls::receive(int from, int channel, const std::vector<uint8_t>& data) {
    const uint8_t* d = data.data();
    const size_t n = data.size();
    if (n > NetCodec::MAX_PACKET_BYTES) return drop(from, "packet too large", true);
    size_t pos = 0;
    uint32_t id = 0;
    if (!NetCodec::get_u32(d, n, pos, id)) return drop(from, "truncated header", true);
    auto it = _methods.find(id);
    if (it == _methods.end()) return drop(from, strf("unknown method %08x", id), true);
    const Entry& entry = it->second;
    const RemoteMethod& m = entry.method;
    if (channel != m.channel) return drop(from, m.name + " on the wrong channel", true);
    // A server refuses such a call from anyone, and a client takes it only from the server's id.
    if (m.authority == RpcAuthority::ServerOnly && (is_server() || from != NetTransport::SERVER_ID))
        return drop(from, m.name + " is server-only", true);
    uint16_t seq = 0;
    const bool ordered = m.mode == TransferMode::UnreliableOrdered;
    if (ordered && !NetCodec::get_u16(d, n, pos, seq)) return drop(from, "truncated header", true);
    std::string why;
    std::optional<NetArgs> args = NetCodec::decode_args(d, n, pos, why);
    if (!args) return drop(from, m.name + ": " + why, true);
    if (!check_args(m, *args, why)) return drop(from, why, true);
    if (ordered) {
        // Only a fully valid packet may advance the sequence, or a forged one
        // could make every later genuine packet look stale.
        const auto key = std::make_pair(from, channel);
        auto last = _seq_in.find(key);
        // The wrapped difference read as signed puts numbers in order across the overflow: after
        // 65535, 0 gives 1 and passes; after 10, 9 gives -1 and a repeated 10 gives 0, and both
        // are dropped. Late packets are normal in this mode, so there is no warning.
        if (last != _seq_in.end() && int16_t(uint16_t(seq - last->second)) <= 0)
            return drop(from, m.name + ": stale", false);
        _seq_in[key] = seq;
    }
    // A valid call without a handler is ignored and not counted as dropped, though it has already
    // advanced the sequence.
    if (!entry.handler) return;
    _sender = from;
    entry.handler(*args);
    _sender = 0;
}

}  // namespace engine
