// A neighbour's safe: a chest locked to the bot opens once the bot has
// touched its builder's safe (the server then lets it use all of that
// player's things). The state "crack" walks up to the safe, aims and uses
// it with the hero's own hand, and goes back to the chest job.
#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "engine/core/log.h"
#include "items/items.h"
#include "net/net.h"
#include "player/hero_hands.h"
#include "player/player.h"
#include "props/placed_prop.h"
#include "world/world.h"

namespace {

constexpr double SAFE_NEAR = 40.0;
constexpr double SAFE_REACH = 3.5;
constexpr double CRACK_MAX_T = 10.0;
constexpr double CRACK_PAUSE = 1800.0;
constexpr double USE_EVERY = 1.5;

}  // namespace

bool Bot::_chest_open(const PlacedProp& chest) const { return chest.mine(); }

PlacedProp* Bot::_owner_safe(int64_t owner, const glm::dvec3& near) const {
    if (!_world || owner == 0) return nullptr;
    for (engine::Node* n : _world->children()) {
        auto* p = dynamic_cast<PlacedProp*>(n);
        if (p && p->item == Items::SAFE && !p->is_queued_for_deletion() && p->built_by == owner &&
            glm::distance(p->position, near) <= SAFE_NEAR)
            return p;
    }
    return nullptr;
}

void Bot::_do_crack(double delta) {
    _body.key(engine::Key::W, false);
    if (!_crack || !_p) {
        _crack.reset();
        _next();
        return;
    }
    auto* safe = dynamic_cast<PlacedProp*>(_crack->safe.get());
    if (safe && safe->is_queued_for_deletion()) safe = nullptr;
    const int64_t owner = _crack->owner;
    // The safe itself tells: the owner's things are the player's to use once
    // the server has recorded the touch; without the safe, the network node.
    const bool may = safe ? safe->mine() : (_online() && _links.net->may_use_of(owner));
    if (may) {
        _log("дотронулся до сейфа соседа - его сундук теперь открыт");
        ChestJob job = _crack->job;
        job.cracked = true;
        _chest_job = job;
        _crack.reset();
        _approach(job.set ? job.pos : _p->position_d(), "chest");
        return;
    }
    if (!safe || _state_t > CRACK_MAX_T || glm::distance(safe->position, _p->position_d()) > SAFE_REACH) {
        _log("ОТЧЁТ: до сейфа соседа не добрался");
        _crack_fail[owner] = _now + CRACK_PAUSE;
        _crack.reset();
        _chest_job = ChestJob();
        _next();
        return;
    }
    const glm::dvec3 aim = safe->position + _body.up() * 0.4 - _p->camera_position();
    if (!_body.turn_aim(aim, delta)) return;
    _chest_t -= delta;
    if (_chest_t > 0.0) return;
    _chest_t = USE_EVERY;
    if (_p->hands()) safe->use(&_p->hands()->prop_user());
}
