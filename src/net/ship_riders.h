#pragma once
// Who rides in which ship, by the server's own record: the players it has
// aboard a ship are the ones the ship carries to another planet. A player
// whose accepted place lies inside a ship's hull, by that ship's recorded
// pose on the planet the server has the player on, boards it; while the
// ship flies, a rider stays aboard as long as its accepted places keep
// within the ship's flight reach (its copy of the ship glides behind the
// relayed poses, and its pushes and the ship's reach the server a step
// apart); any other accepted place takes it off. A ship's driver is never
// one of its riders: its own client takes it along.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "net/server_world.h"

class ShipRiders {
public:
    // A rider's copy of a flying ship glides after the relayed pose (a
    // step and a half behind, at most the 80 m at which it jumps instead),
    // and the poses of the two reach the server a few of the ship's steps
    // apart: the reach grows with the ship's speed, and near the ground,
    // where a ship rises slowly, it is little more than the hull.
    static constexpr double FLIGHT_REACH = 20.0;
    static constexpr double FLIGHT_STEPS = 6.0;

    struct Ships {
        const std::map<int64_t, ShipRecord>* table = nullptr;
        // The ship's last step (zero when none) and its driver's peer (0 for none).
        std::function<glm::dvec3(int64_t sid)> step;
        std::function<int(int64_t sid)> driver;
    };

    // An accepted state push: the feet of `peer` on `planet`.
    void seen(int peer, int planet, const glm::dvec3& feet, const Ships& ships);
    // The peer left the game, or went to another planet by itself.
    void leave(int peer) { _aboard.erase(peer); }
    void ship_gone(int64_t sid);
    void clear() { _aboard.clear(); }

    std::optional<int64_t> ship_of(int peer) const;
    std::vector<int> riders(int64_t sid) const;
    // The feet lie where a rider of this flying ship may be, by the ship's record.
    static bool in_flight_reach(const ShipRecord& r, const glm::dvec3& step, const glm::dvec3& feet);
    // The feet put the body inside the hull of the ship standing at `at` in the record's rotation.
    static bool inside_hull(const ShipRecord& r, const glm::dvec3& at, const glm::dvec3& feet);

private:
    std::map<int, int64_t> _aboard;  // peer -> ship
};
