// The loot rung: on every sixth ask of the ladder the bot looks about for a
// drop that fits its bag (every drop near it is picked up then), else for a
// grave to search, its own first (the grave search of bot_grave.cpp), else
// for a crashed shuttle to take apart (bot_wreck.cpp).
#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "items/corpse.h"
#include "items/pickup.h"
#include "player/player.h"

namespace {

constexpr int LOOK_EVERY = 6;
constexpr double DROP_R = 20.0, DROP_R_RAIDER = 30.0;
constexpr double PICK_AROUND = 4.0;
constexpr double GRAVE_R = 250.0;
constexpr double GRAVE_NEAR = 3.0;

}  // namespace

bool Bot::_loot_step() {
    if (--_loot_scan_t > 0) return false;
    _loot_scan_t = LOOK_EVERY;
    if (!_p) return false;
    const glm::dvec3 me = _p->position_d();
    const double r = _o.role == "raider" ? DROP_R_RAIDER : DROP_R;
    if (auto* drop = dynamic_cast<Pickup*>(_builder->drops().nearest(me, r, true))) {
        _builder->start_collect(drop->place, PICK_AROUND, true);
        return true;
    }
    if (Corpse* grave = _bot_corpse_near(me, GRAVE_R)) {
        _corpse_pos = grave->position_d();
        _rec_hit = false;
        if (glm::distance(me, _corpse_pos) <= GRAVE_NEAR) {
            enter("recover");
            return true;
        }
        const int serial = _serial;
        _walker.go_to(_corpse_pos, "recover", GRAVE_NEAR);
        return _serial != serial;
    }
    return _wreck_step();
}
