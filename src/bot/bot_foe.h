#pragma once
// The one the bot fights or runs from: a creature it found near it, or
// another player's figure that struck it. Both may vanish between frames
// (a creature removed, a player gone), so the foe holds their liveness
// tokens and reads as invalid once they are gone.
#include <memory>

#include <glm/vec3.hpp>

#include "engine/scene/node_ref.h"

class CreatureTag;
class HandStrikeable;
class NetAvatar;

class BotFoe {
public:
    static BotFoe of_creature(const CreatureTag& c);
    // A remote player's figure and its hit body (peer id `peer`).
    static BotFoe of_player(NetAvatar& figure, int peer);

    bool valid() const;
    bool is_player() const { return _peer >= 0; }
    int peer() const { return _peer; }
    // Gone, dead or sinking back into the ground.
    bool done() const;
    glm::dvec3 position() const;
    // What the hero's blow lands on when the foe is in reach.
    const HandStrikeable* strikeable() const;
    bool same(const BotFoe& o) const;
    const CreatureTag* creature() const { return valid() ? _tag : nullptr; }
    void clear() { *this = BotFoe(); }

private:
    const CreatureTag* _tag = nullptr;
    std::weak_ptr<const bool> _alive;
    engine::NodeRef _figure;
    int _peer = -1;
};
