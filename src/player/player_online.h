#pragma once
// What the hero needs of the online layer: whether a game is online, the
// nickname it plays under there and its account (graves name their owner by
// it), the kit and the home bed. The Net node implements it; the hero finds
// it by name at the tree's root ("Net") and plays offline without one; the
// Net node answers every call.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include <glm/vec3.hpp>

class Corpse;
class GraveNet;

class PlayerOnline {
public:
    virtual ~PlayerOnline() = default;
    virtual bool online_game() const = 0;
    virtual std::string online_nick() const = 0;
    virtual int64_t online_account() const = 0;
    // The kit goes to the server at once (a death sends the emptied bag).
    virtual void online_push_kit() = 0;
    // The home bed the server keeps with the kit: its position and planet,
    // none while no home is set.
    virtual std::optional<std::pair<glm::dvec3, int>> online_home() const = 0;
    // Online graves: the link they ask the server through (none offline) and
    // the report of a new one with its loot, sent once it lies where it fell.
    virtual GraveNet* grave_link() = 0;
    virtual void report_grave(Corpse& grave) = 0;
    // A shot fired here, relayed to the players on the same planet for drawing.
    virtual void send_shot(const glm::dvec3& from, const glm::dvec3& to, int gun, bool hit) = 0;
    // The pilot seat of a mirrored ship; the server grants it through the World.
    virtual void ask_ship_seat(int64_t ship_id) = 0;
    // The starter set in a town bed's chest: asked of the server, which judges
    // by its own record of the account; the chest as mirrored here (-1 not
    // mirrored yet, 0 empty, 1 holding something) and asked open.
    virtual void ask_town_kit(int bed) = 0;
    virtual int town_chest_state(int bed) const = 0;
    virtual void ask_town_chest_open(int bed) = 0;
    // A take from a box the server keeps (a station's output): the server
    // takes from its own record, grants the bag and answers; false when no
    // request went out (not a client, or the box has no network id).
    virtual bool ask_chest_take(int planet, int64_t id, int item, int n) = 0;
};
