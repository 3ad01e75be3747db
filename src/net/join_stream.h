#pragma once
// The join stream of the server: what a client that logs in (or lands on
// another planet) must learn of the world, sent over the following seconds
// instead of at once. Block edits go out in packets, those near the player
// first; the late list (plants, saplings, graves, drops, lamps) two objects a
// tick, nearest first; props four at a time three times a second, each only
// once the player comes within PROPS_NEAR of it.
//
// The stream knows the server's tables and nothing of the transport: it
// sends through `send`, reads a peer's roster place through `peer_of`, and
// the late list's kinds are rows of a table the Net gives it, so a new kind
// of object joins the stream by adding a row.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/net/net_value.h"
#include "net/edit_table.h"
#include "net/server_world.h"

class JoinStream {
public:
    static constexpr int EDITS_NEAR = 96;
    static constexpr size_t EDITS_NEAR_PACKET = 500;
    static constexpr size_t EDITS_PER_PACKET = 2000;
    static constexpr int EDITS_DRIP_TICKS = 2;
    static constexpr int LATE_PER_TICK = 2;
    static constexpr size_t PROPS_DRIP = 4;
    static constexpr double PROPS_NEAR = 120.0;
    static constexpr double PROPS_PAUSE = 2.0;
    static constexpr int PROP_DRIP_CALLS = 5;
    static constexpr double GONE_FAR = 1e9;  // where a vanished late object sorts

    // Where a peer stands: nullopt when it is not in the roster; `reported`
    // false until its first state row.
    struct PeerPlace {
        bool reported = false;
        glm::dvec3 pos{0.0};
        int planet = 0;
    };
    using Send = std::function<void(int peer, std::string_view name, engine::NetArgs args)>;
    using PeerOf = std::function<std::optional<PeerPlace>(int peer)>;

    // A kind of object of the late list.
    struct LateKind {
        std::string_view name;
        // Every id of the kind on a planet, in table order.
        std::function<std::vector<int64_t>(const ServerWorld&, int planet)> ids;
        // Where the object is; nullopt when it no longer exists.
        std::function<std::optional<glm::dvec3>(const ServerWorld&, int planet, int64_t id)> where;
        // Sends the object's messages to the peer.
        std::function<void(int peer, int planet, int64_t id)> send;
    };

    struct EditPackets {
        std::vector<std::vector<EditKey>> packets;  // near ones first
        size_t near = 0;
    };

    JoinStream(const ServerWorld& world, Send send, PeerOf peer_of, std::vector<LateKind> late_kinds,
               std::function<double()> clock);

    // The packets of a planet's edits around a position.
    static EditPackets edit_packets(const PlanetEdits& edits, const glm::dvec3& pos);

    // Starts (or restarts) a peer's stream; only = a planet index, or -1 for
    // every planet (at login). Sends the urgent part at once.
    void start(int peer, int only);
    // One server tick: the edit and late drips, and every fifth call the prop drip.
    void tick();
    void forget(int peer);

    bool streaming(int peer) const {
        return _edits.count(peer) || _late.count(peer) || _props.count(peer);
    }
    size_t props_queued(int peer) const;

private:
    struct EditJob {
        int only = -1;
        std::optional<EditPackets> q;
        size_t next = 0;
    };
    struct LateEntry {
        size_t kind;
        int planet;
        int64_t id;
    };
    struct LateList {
        std::vector<LateEntry> entries;
        size_t next = 0;
        bool sorted = false;
    };
    struct PropEntry {
        int planet;
        int64_t id;
    };

    void drip_edits();
    void drip_late();
    void drip_props();
    // The prop rows (and right after them their stored states) in one batch.
    void send_props(int peer, int planet, std::span<const int64_t> ids);
    static std::optional<glm::dvec3> prop_position(const engine::Json& row);

    const ServerWorld& _world;
    Send _send;
    PeerOf _peer_of;
    std::vector<LateKind> _kinds;
    std::function<double()> _clock;
    std::map<int, EditJob> _edits;
    std::map<int, LateList> _late;
    std::map<int, std::vector<PropEntry>> _props;
    std::map<int, double> _drip_next;
    int64_t _edits_tick = 0;
    int _drip_t = PROP_DRIP_CALLS;
};
