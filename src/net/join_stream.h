#pragma once
// The join stream of the server: what a client that logs in (or lands on
// another planet) must learn of the world, sent over the following seconds
// instead of at once. Block edits go out in packets, those near the player
// first; the late list (plants, saplings, graves, drops, lamps) two objects a
// tick, nearest first; props four at a time three times a second, each only
// once the player comes within PROPS_NEAR of it. The props are read from a
// chunk index the peers share (prop_grid.h): a drip looks at the chunks
// around each player, never at the whole table.
//
// The stream knows the server's tables and nothing of the transport: it
// sends through `send`, reads a peer's roster place through `peer_of`, and
// the late list's kinds are rows of a table the Net gives it, so a new kind
// of object joins the stream by adding a row.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/net/net_value.h"
#include "net/edit_table.h"
#include "net/prop_grid.h"
#include "net/server_world.h"

class JoinStream {
public:
    static constexpr int EDITS_NEAR = 96;
    static constexpr size_t EDITS_NEAR_PACKET = 500;
    static constexpr size_t EDITS_PER_PACKET = 2000;
    static constexpr int EDITS_DRIP_TICKS = 2;
    // Cells all the streams together put in packets in one tick: a crowd
    // joining a built-up planet at once then takes longer to learn all of
    // it, and the tick keeps its pace for everyone already playing.
    static constexpr size_t EDITS_PER_TICK = 8000;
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

    JoinStream(const ServerWorld& world, Send send, PeerOf peer_of, std::vector<LateKind> late_kinds,
               std::function<double()> clock);

    // Starts (or restarts) a peer's stream; only = a planet index, or -1 for
    // every planet (at login). Sends the urgent part at once.
    void start(int peer, int only);
    // One server tick: the edit and late drips, and every fifth call the prop drip.
    void tick();
    void forget(int peer);

    // The server's prop table changed: a prop stored or removed by a
    // request, or the whole table replaced (a load). A change the stream
    // was not told of is caught at the next start by the table's size.
    void prop_put(int planet, int64_t id, const engine::Json& row);
    void prop_gone(int planet, int64_t id);
    void props_reloaded();
    // The props standing within `reach` of a point, by the stream's index
    // (brought to the table first if its size shows a change it missed).
    std::vector<int64_t> props_near(int planet, const glm::dvec3& p, double reach);

    bool streaming(int peer) const {
        return _edits.count(peer) || _late.count(peer) || _props.count(peer);
    }
    size_t props_queued(int peer) const;

private:
    // A peer's place in the journal's list of keys (edit_table.h): first
    // the chains of the near square's chunks, then the whole list in order
    // skipping the near cells. Packets are cut as they go out, so a joining
    // player costs a few words, not a copy of the journal's keys.
    struct EditJob {
        int only = -1;
        bool placed = false;  // the near square is set around the peer
        int planet = 0;
        BlockCell at{};
        bool near = true;
        std::vector<EditTable::ChunkKey> near_chunks;
        size_t near_next = 0;
        EditTable::Listed chain = EditTable::END;  // the next key of the near chunk's chain
        size_t far = 0;                            // the far walk's place in the list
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
    // A peer's owed props: those the index numbered below `start` on the
    // planets of the stream, less those sent; chunks found with nothing
    // owed left are never looked at again.
    struct PropJob {
        int only = -1;
        uint64_t start = 0;
        std::vector<bool> sent;
        size_t left = 0;
        std::unordered_set<uint64_t> done;
    };

    void drip_edits();
    // Cuts and sends the peer's next packet of at most `budget` cells, near
    // or far as its job stands: the cells sent (0 when it waits or its near
    // part just ended), or nullopt when its stream is over.
    std::optional<size_t> drip_edits_to(int peer, EditJob& job, size_t budget);
    // The next packet of the job, up to `cap` cells with their blocks as
    // the journal holds them now; empty when its part of the walk is done.
    static void cut_packet(EditJob& job, const PlanetEdits& table, size_t cap, engine::NetInt32s& flat,
                           engine::NetInt32s& blocks);
    void drip_late();
    void drip_props();
    // The prop rows (and right after them their stored states) in one batch.
    void send_props(int peer, int planet, std::span<const int64_t> ids);
    // A filed prop no longer owed to anyone.
    void unowe(int planet, const PropGrid::Filed& f);
    // The chunks around a chunk that can hold a point within PROPS_NEAR of
    // any point in it, nearest first.
    static const std::vector<glm::ivec3>& ring();

    const ServerWorld& _world;
    Send _send;
    PeerOf _peer_of;
    std::vector<LateKind> _kinds;
    std::function<double()> _clock;
    std::map<int, EditJob> _edits;
    std::map<int, LateList> _late;
    PropGrid _grid;
    std::map<int, PropJob> _props;
    std::map<int, double> _drip_next;
    int64_t _edits_tick = 0;
    std::array<int, EDITS_DRIP_TICKS> _edits_from{};  // the peer the edit drip begins with, by tick parity
    int _drip_t = PROP_DRIP_CALLS;
};
