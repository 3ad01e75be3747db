#pragma once
// The server's ships: one per account, built on a finished launch pad,
// driven by one player at a time whose client reports its pose, relayed to
// everyone in one batch a tick, sent home when the driver vanishes in
// flight, carrying the players aboard to the planet it flies to; and the
// planet change a player asks for. Rules over the world table; what leaves
// the server goes through the Io hooks.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/net/net_value.h"
#include "net/server_world.h"
#include "net/ship_riders.h"

class ServerShips {
public:
    static constexpr double SHIP_PAD_TOP = 0.3;
    static constexpr double BUILD_REACH = 14.0;
    static constexpr double PAD_BLOCK = 3.0;
    static constexpr double SEAT_REACH = 16.0;
    static constexpr int PLANET_COUNT = 6;
    // A player asking for the same planet's world again within this time is
    // not streamed it again: a storm of asks must not flood the link.
    static constexpr double WORLD_ASK_GAP = 2.0;
    static constexpr const char* TEXT_COME_CLOSER = "Подойди к площадке ближе";
    static constexpr const char* TEXT_NOT_BUILT = "Ракета ещё не собрана";
    static constexpr const char* TEXT_PAD_TAKEN = "На площадке уже стоит ракета";
    static constexpr const char* TEXT_BUILT = "Ракета на старте. Поднимись к креслу пилота и нажми E";
    static constexpr const char* EVENT_BUILT = "%s собрал ракету";
    // To a rider whose ship took it to another planet: sid, the ship's row.
    static constexpr const char* MSG_CARRY = "z3_ship_carry";

    struct Io {
        // peer 0: every connected peer.
        std::function<void(int peer, std::string_view name, engine::NetArgs args)> send;
        std::function<bool(int peer)> in_peers;
        std::function<int64_t(int peer)> account;
        std::function<std::optional<glm::dvec3>(int peer)> position;  // the last reported one
        // The touch test of props: reach, the landing point's guard, another
        // player's claim; "" when allowed.
        std::function<std::string(int peer, int planet, const glm::dvec3& at)> touch_reason;
        std::function<std::string(int peer)> nick;
        std::function<void(const std::string& text)> log_event;
        std::function<void()> mark_dirty;
        // The planet the server has a peer on (none for an unknown peer),
        // and moving it there, its feet at a place of that planet:
        // everything relayed by planet follows it.
        std::function<std::optional<int>(int peer)> planet_of;
        std::function<void(int peer, int planet, const glm::dvec3& feet)> move_to_planet;
        // A ship's last step (zero when none).
        std::function<glm::dvec3(int64_t sid)> step;
        // Whether a ship's base at `at` stands on the server's ground of
        // `planet` (its pad included); unset, no ship is ever seen landed.
        std::function<bool(int planet, const glm::dvec3& at)> stands_on_ground;
    };
    // A ship that moved less than this in a step and stands on the ground
    // has landed, whatever its driver says; anything else flies.
    static constexpr double LANDED_STILL = 0.5;

    ServerShips(ServerWorld& world, Io io) : _w(world), _io(std::move(io)) {}

    static engine::NetArray row_of(const ShipRecord& r, int driver);
    engine::NetArray row(int64_t sid) const;
    static glm::dquat upright(const glm::dvec3& up);

    // Requests; each ignores what it must, silently.
    void build(int peer, int planet, int64_t pad_id);
    void seat(int peer, int64_t sid);
    void push(int peer, int64_t sid, int planet, const glm::dvec3& pos, const glm::dquat& q, int phase, int tgt);
    void release(int peer, int64_t sid);
    // True when the peer is to be streamed that planet's world.
    bool ask_world(int peer, int planet, double now);
    void drop_driver(int peer);
    void forget_peer(int peer) {
        _world_asks.erase(peer);
        _riders.leave(peer);
    }

    // The riders: an accepted state push of a peer's feet; a peer that went
    // to another planet by itself; whether a push of a rider lies within its
    // flying ship's reach (the server's record vouches for it then).
    void rider_seen(int peer, int planet, const glm::dvec3& feet);
    void rider_left(int peer, int planet);
    bool rides_within_reach(int peer, int planet, const glm::dvec3& feet) const;
    const ShipRiders& riders() const { return _riders; }

    void remove(int64_t sid);
    // A wiped world: no ship, no driver, nothing moved.
    void clear();
    // One server tick: the moved ships in one batch; false when none moved.
    bool sync();
    void send_ships(int peer) const;
    // After the world file was read: the ids go on from the largest one.
    void loaded();

    int driver_of(int64_t sid) const;
    int64_t next_id() const { return _next; }

private:
    void _dirty() const {
        if (_io.mark_dirty) _io.mark_dirty();
    }
    void _deny(int peer, const std::string& text) const;
    // The ship's planet changed from `from`: each rider the server has
    // there goes with it and its client is told to follow.
    void _carry(int64_t sid, int from);
    ShipRiders::Ships _ships_view() const;

    ServerWorld& _w;
    Io _io;
    int64_t _next = 0;
    std::map<int64_t, int> _driver;
    std::set<int64_t> _moved;
    std::map<int, std::pair<int, double>> _world_asks;  // peer -> planet, time
    ShipRiders _riders;
};
