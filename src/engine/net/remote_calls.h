#pragma once
// Named remote calls between a server and its clients over a NetTransport.
//
// A method is declared once, on both ends, by the node path it lives on
// ("Net", "Net/SkinNet") and its name, with who may call it, its transfer mode
// and channel, and its argument kinds (trailing ones may have defaults). A
// received call is run only when everything checks: a known method on the
// declared channel, allowed from that sender, with the declared kinds and
// count. Everything else is dropped whole, with a rate-limited "[net]" warning
// for packets that cannot be legitimate. A call is never run on its sender.
//
// Wire form: method id (u32, a hash of path and name), for unreliable-ordered
// methods a u16 sequence number per peer and channel, then the arguments.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/net/net_transport.h"
#include "engine/net/net_value.h"
#include "engine/scene/signal.h"

namespace engine {

enum class RpcAuthority : uint8_t {
    AnyPeer,     // requests: any peer may call
    ServerOnly,  // only the server (peer 1) may call; dropped from a client
};

struct RpcArg {
    NetKind kind;
    std::optional<NetValue> fallback;  // default when the sender leaves it off
};

struct RemoteMethod {
    std::string path;
    std::string name;
    RpcAuthority authority = RpcAuthority::AnyPeer;
    TransferMode mode = TransferMode::Reliable;
    int channel = 0;
    std::vector<RpcArg> args;
};

using RpcHandler = std::function<void(const NetArgs& args)>;

class RemoteCalls {
public:
    // Seconds from any fixed start; only used to rate-limit warnings.
    explicit RemoteCalls(std::function<double()> clock = {});
    ~RemoteCalls();
    RemoteCalls(const RemoteCalls&) = delete;
    RemoteCalls& operator=(const RemoteCalls&) = delete;

    // False (with an error) for a duplicate or an id clash.
    bool declare(RemoteMethod method);
    bool set_handler(std::string_view path, std::string_view name, RpcHandler handler);
    const RemoteMethod* method(std::string_view path, std::string_view name) const;
    static uint32_t method_id(std::string_view path, std::string_view name);

    void set_transport(std::unique_ptr<NetTransport> transport);
    NetTransport* transport() const { return _transport.get(); }
    // Closes and drops the transport; pending events are forgotten.
    void close_transport();

    bool is_server() const { return _transport && _transport->is_server(); }
    int local_id() const { return _transport ? _transport->local_id() : 0; }
    // Inside a handler: the peer that sent the call. 0 outside.
    int sender_id() const { return _sender; }

    // Sends to one peer, or with peer 0 to every connected peer (a client's
    // only peer is the server). Arguments are checked against the
    // declaration; an int is accepted where a real is declared.
    bool call(int peer, std::string_view path, std::string_view name, NetArgs args);
    // Sends one call to each of `peers` (encoded once): a server's
    // broadcast to those it has let in, not to every open connection.
    bool call_each(std::span<const int> peers, std::string_view path, std::string_view name, NetArgs args);
    // Encodes a call without sending it (benchmarks, tests that forge packets).
    std::optional<NetBytes> encode_call(std::string_view path, std::string_view name, const NetArgs& args,
                                        uint16_t seq = 0) const;

    // Services the transport and runs every call that arrived, in order.
    void poll();
    void flush();

    Signal<int> peer_connected;
    Signal<int> peer_disconnected;
    Signal<> connected_to_server;
    Signal<> connection_failed;
    Signal<> server_disconnected;

    // Dropped packets so far and why the last one was (tests, diagnostics).
    uint64_t dropped() const { return _dropped; }
    const std::string& last_drop() const { return _last_drop; }

private:
    struct Entry {
        RemoteMethod method;
        RpcHandler handler;
    };
    void receive(int from, int channel, const std::vector<uint8_t>& data);
    void drop(int from, const std::string& why, bool warn);
    bool check_args(const RemoteMethod& m, NetArgs& args, std::string& why) const;
    static bool coerce_out(const RemoteMethod& m, NetArgs& args);

    std::function<double()> _clock;
    std::unique_ptr<NetTransport> _transport;
    uint64_t _generation = 0;
    std::unordered_map<uint32_t, Entry> _methods;
    // (peer, channel) -> last sequence sent / received of unreliable-ordered calls.
    std::map<std::pair<int, int>, uint16_t> _seq_out;
    std::map<std::pair<int, int>, uint16_t> _seq_in;
    int _sender = 0;
    uint64_t _dropped = 0;
    std::string _last_drop;
    double _warn_at = -1e18;
    int _warn_suppressed = 0;
};

}  // namespace engine
