// Scavenging, online: a bot that is no raider goes now and then for a ruin
// crate when it is healthy enough to pay the radiation both ways, and any
// bot empties an open chest that another player left standing far from
// every bot's home. Whether a chest is open to the bot is its builder's
// safe claim as this client sees it; the server judges every take again.
#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "engine/core/log.h"
#include "items/items.h"
#include "net/net.h"
#include "player/player.h"
#include "props/placed_prop.h"
#include "structures/ruins.h"
#include "world/world.h"

namespace {

constexpr double SCAV_EVERY = 120.0;
constexpr double SCAV_AFTER_CRATE = 600.0;
constexpr double SCAV_CRATE_R = 300.0;
constexpr double SCAV_HP = 19.0, SCAV_HUNGER = 12.0;
constexpr double CHEST_SEE = 150.0;
constexpr double CHEST_SKIP = 1800.0;
constexpr double HOME_CLEAR = 30.0;

std::string cell_key(const PlacedProp& chest) {
    const GridCell& c = chest.cell;
    return engine::strf("{\"face\":%d,\"i\":%d,\"j\":%d,\"y\":%d}", c.face, c.i, c.j, c.y);
}

}  // namespace

PlacedProp* Bot::_foreign_chest(double r) {
    Net* n = net();
    if (!n || !_world || !_p) return nullptr;
    std::vector<glm::dvec3> homes;
    for (const engine::Json& rec : _board->others(_o.bot_name, server_key(), planet_index()))
        if (const auto it = rec.find("home"); it != rec.end())
            if (const auto h = BotShared::to_v3(*it)) homes.push_back(*h);
    if (home_centre) homes.push_back(*home_centre);
    PlacedProp* best = nullptr;
    double best_d = r;
    for (engine::Node* node : _world->children()) {
        auto* ch = dynamic_cast<PlacedProp*>(node);
        if (!ch || ch->item != Items::CHEST || node->is_queued_for_deletion()) continue;
        if (ch->built_by == 0 || ch->built_by == n->account || ch->bio.empty()) continue;
        const double d = glm::distance(ch->position, _p->position_d());
        if (d >= best_d || !_chest_open(*ch)) continue;
        if (const auto it = _chest_skip.find(cell_key(*ch)); it != _chest_skip.end() && it->second > _now) continue;
        bool by_home = false;
        for (const glm::dvec3& h : homes) by_home = by_home || glm::distance(h, ch->position) <= HOME_CLEAR;
        if (by_home || in_hot(ch->position)) continue;
        best_d = d;
        best = ch;
    }
    return best;
}

bool Bot::_scavenge_step() {
    if (!online() || !_p || _night() || _now < _scav_next) return false;
    _scav_next = _now + SCAV_EVERY;
    if (_o.role != "raider" && _p->health() >= SCAV_HP && _p->hunger() >= SCAV_HUNGER)
        if (engine::Node* crate = _nearest_crate(SCAV_CRATE_R)) {
            const glm::dvec3 at = static_cast<RuinCrate*>(crate)->place;
            // The dose of the walk in, the search and the walk out, through
            // every ruin on the way; a trip that would leave less than the
            // safe margin of health is not made.
            const double trip = BotRadiation::trip_dose(_p->position_d(), at, _ruin_zones());
            if (trip <= _p->health() - BotRadiation::RAD_SAFE) {
                _crate = crate;
                _raid_tries = 0;
                log(engine::strf("иду за ящиком в руинах (радиация туда и обратно - около %.0f здоровья)", trip));
                _walker.go_to(at, "raid", 1.2);
                _scav_next = _now + SCAV_AFTER_CRATE;
                return true;
            }
            log_once("crate_dose",
                      engine::strf("ящик в руинах есть, но радиация туда и обратно - около %.0f здоровья: не пойду", trip),
                      600.0);
        }
    PlacedProp* ch = _foreign_chest(CHEST_SEE);
    if (!ch) return false;
    _chest_skip[cell_key(*ch)] = _now + CHEST_SKIP;
    _chest_job = {true, ch->position, "loot"};
    log(engine::strf("вижу открытый чужой сундук в %.0f м - загляну", glm::distance(ch->position, _p->position_d())));
    _walker.approach(ch->position, "chest");
    return true;
}
