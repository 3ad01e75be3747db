#pragma once
// What the hero needs of the online layer: whether a game is online, the
// nickname it plays under there and its account (graves name their owner by it). The Net node implements it; the hero finds
// it by name at the tree's root ("Net") and plays offline without one.
#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

class PlayerOnline {
public:
    virtual ~PlayerOnline() = default;
    virtual bool online_game() const = 0;
    virtual std::string online_nick() const = 0;
    virtual int64_t online_account() const { return 0; }
    // A shot fired here, relayed to the players on the same planet for drawing.
    virtual void send_shot(const glm::dvec3& /*from*/, const glm::dvec3& /*to*/, int /*gun*/, bool /*hit*/) {}
    // The pilot seat of a mirrored ship; the server grants it through the World.
    virtual void ask_ship_seat(int64_t /*ship_id*/) {}
};
