/*
 * Wraps a creature or a remote player's figure behind one set of questions, telling them apart by
 * whether a peer id is set. The position, the strike target and the end of the fight all go
 * through valid first, so the raw tag pointer is followed only after its liveness token has been
 * checked.
 */
#include "bot/bot_foe.h"

#include "creatures/creature_tag.h"
#include "creatures/zombie.h"
#include "net/net_avatar.h"
#include "net/net_hitbox.h"
#include "player/hand_reach.h"

BotFoe BotFoe::of_creature(const CreatureTag& c) {
    BotFoe f;
    f._tag = &c;
    f._alive = c.creature_alive();
    return f;
}

BotFoe BotFoe::of_player(NetAvatar& figure, int peer) {
    BotFoe f;
    f._tag = &figure;
    f._alive = figure.creature_alive();
    f._figure = &figure;
    f._peer = peer;
    return f;
}

bool BotFoe::valid() const {
    if (!_tag || _alive.expired()) return false;
    if (_peer >= 0) {
        auto* fig = static_cast<NetAvatar*>(_figure.get());
        return fig && fig->hit() && !fig->is_queued_for_deletion();
    }
    return true;
}

bool BotFoe::done() const {
    if (!valid()) return true;
    // A player's figure ends only by turning invalid; death and sinking are looked at for
    // creatures alone.
    if (_peer >= 0) return false;
    if (_tag->creature_dead()) return true;
    const auto* z = dynamic_cast<const HostileWalker*>(_tag);
    return z && z->sinking();
}

glm::dvec3 BotFoe::position() const { return valid() ? _tag->creature_position() : glm::dvec3(0.0); }

const HandStrikeable* BotFoe::strikeable() const {
    if (!valid()) return nullptr;
    if (_peer >= 0) return static_cast<NetAvatar*>(_figure.get())->hit();
    return dynamic_cast<const HandStrikeable*>(_tag);
}

bool BotFoe::same(const BotFoe& o) const { return valid() && o.valid() && _tag == o._tag; }
