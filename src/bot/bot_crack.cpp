// A neighbour's chest shut by its builder's safe: the bot touches that
// safe with the hero's own use, which on the server opens everything of the
// safe's owner to it, and goes back to the chest. The server judges the
// touch by where it has the hero; this side only walks up and presses.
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
constexpr double CRACK_LIMIT = 10.0;
constexpr double CRACK_FAIL_WAIT = 1800.0;
constexpr double SAFE_AIM_UP = 0.4;
constexpr double USE_EVERY = 1.5;

}  // namespace

// The props' own rule: a chest is the bot's to use when the server lets it
// use its builder's things or the chest stands outside the builder's claim.
bool Bot::_chest_open(const PlacedProp& chest) const { return chest.mine(); }

PlacedProp* Bot::_owner_safe(int64_t owner, const glm::dvec3& near) const {
    if (!_world || owner == 0) return nullptr;
    for (engine::Node* n : _world->children())
        if (auto* p = dynamic_cast<PlacedProp*>(n); p && p->item == ItemIds::SAFE && p->built_by == owner &&
                                                    !n->is_queued_for_deletion() &&
                                                    glm::distance(p->position, near) <= SAFE_NEAR)
            return p;
    return nullptr;
}

bool Bot::_crack_start(const PlacedProp& chest) {
    if (_chest_open(chest) || _chest_job.mode == "loot" || _chest_job.cracked) return false;
    if (const auto it = _crack_fail.find(chest.built_by); it != _crack_fail.end() && it->second > _now) return false;
    PlacedProp* safe = _owner_safe(chest.built_by, chest.position);
    if (!safe) return false;
    _chest_job.cracked = true;
    _crack = Crack{engine::NodeRef(safe), chest.built_by, _chest_job};
    log("сундук соседа заперт его сейфом - дотронусь до сейфа, чтобы открыть");
    _walker.approach(safe->position, "crack");
    return true;
}

void Bot::_do_crack(double delta) {
    _body.key(engine::Key::W, false);
    if (!_crack || !_p) return next();
    auto* safe = static_cast<PlacedProp*>(_crack->safe.get());
    if (safe && safe->is_queued_for_deletion()) safe = nullptr;
    // The safe itself tells: the owner's things are the bot's to use once the
    // server has recorded the touch; without the safe, the network node.
    Net* n = net();
    if (safe ? safe->mine() : (n && n->may_use_of(_crack->owner))) {
        log("дотронулся до сейфа соседа - его сундук теперь открыт");
        _chest_job = _crack->job;
        _chest_job.cracked = true;
        _crack.reset();
        _walker.approach(_chest_job.set ? _chest_job.pos : _p->position_d(), "chest");
        return;
    }
    if (!safe || _state_t > CRACK_LIMIT ||
        glm::distance(safe->position, _p->position_d()) > SAFE_REACH) {
        log("ОТЧЁТ: до сейфа соседа не добрался");
        _crack_fail[_crack->owner] = _now + CRACK_FAIL_WAIT;
        _crack.reset();
        _chest_job = ChestJob();
        return next();
    }
    const glm::dvec3 aim = safe->position + _body.up() * SAFE_AIM_UP - _p->camera_position();
    if (!_body.turn_aim(aim, delta)) return;
    _chest_t -= delta;
    if (_chest_t > 0.0) return;
    _chest_t = USE_EVERY;
    if (_p->hands()) safe->use(&_p->hands()->prop_user());
}
