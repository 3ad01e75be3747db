// The bot's own props on a site given up, taken apart one by one through
// the hero's own blow: in reach, a tool in hand, the prop under the aim,
// the button held until it comes apart.
#include "bot/prop_take_back.h"

#include <cmath>
#include <cstdint>
#include <string>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_crafter.h"
#include "bot/bot_walker.h"
#include "engine/core/log.h"
#include "items/items.h"
#include "net/net.h"
#include "planet/vox.h"
#include "player/hero_hands.h"
#include "player/player.h"
#include "player/world_reach.h"
#include "props/placed_prop.h"

namespace {

// Seconds at one prop before it is left standing: three blows take about
// a second and a half once it is under the aim.
constexpr double PROP_LIMIT = 20.0;
// Walks to one prop that may end out of its reach before it is left.
constexpr int WALKS_MAX = 2;

}  // namespace

bool PropTakeBack::start(const std::vector<PlacedProp*>& props) {
    _props.clear();
    std::string names;
    // Only what this hero set down: a prop of the same plan's cell may be
    // the other bot's, whose site it is now.
    const int64_t me = _b.links().net ? _b.links().net->account : 0;
    for (PlacedProp* p : props) {
        if (!p || p->is_queued_for_deletion() || !p->mine() || (p->built_by != 0 && p->built_by != me)) continue;
        if (_props.empty()) _where = p->position;
        _props.emplace_back(p);
        names += (names.empty() ? "" : ", ") + std::string(Items::name_of(p->item));
    }
    if (_props.empty() || _tool() < 0) {
        _props.clear();
        return false;
    }
    _t = 0.0;
    _walks = 0;
    _b.log("ухожу с этого места - забираю своё: " + names);
    _b.enter("takeback");
    return true;
}

PlacedProp* PropTakeBack::_current() {
    while (!_props.empty()) {
        auto* p = static_cast<PlacedProp*>(_props.front().get());
        if (p && !p->is_queued_for_deletion()) return p;
        _next_prop();
    }
    return nullptr;
}

void PropTakeBack::_next_prop() {
    if (!_props.empty()) _props.erase(_props.begin());
    _t = 0.0;
    _walks = 0;
}

ItemId PropTakeBack::_tool() const {
    // Any tool takes a prop apart; the digging tools are the ones carried.
    for (const int block : {int(Vox::STONE), int(Vox::LOG), int(Vox::DIRT)})
        if (const ItemId t = _b.crafter().tool_for(block); t >= 0) return t;
    return -1;
}

void PropTakeBack::step(double delta) {
    Player* p = _b.player();
    if (!p) return;
    _b.body().key(engine::Key::W, false);
    PlacedProp* prop = _current();
    const ItemId tool = _tool();
    if (!prop || tool < 0) {
        _props.clear();
        _b.body().release_all();
        _gather(_where);
        return;
    }
    _t += delta;
    const std::string name(Items::name_of(prop->item));
    if (_t > PROP_LIMIT) {
        _b.log("ОТЧЁТ: не смог разобрать «" + name + "» - оставляю");
        _b.body().mouse(false);
        _next_prop();
        return;
    }
    if (glm::distance(p->position_d(), prop->position) > BotWalker::REACH) {
        _b.body().mouse(false);
        if (_walks++ >= WALKS_MAX) {
            _b.log("ОТЧЁТ: не подойти к «" + name + "» - оставляю");
            _next_prop();
            return;
        }
        _b.walker().approach(prop->position, "takeback");
        return;
    }
    _b.crafter().hold(tool);
    // The aim wanders up and down the prop's height: a low prop (a bed)
    // comes under the ray from a stand a step above it too.
    const glm::dvec3 up = glm::normalize(prop->position);
    const glm::dvec3 aim = prop->position + up * (0.4 + 0.2 * std::sin(3.0 * _t)) - p->camera_position();
    const bool turned = _b.body().turn_aim(glm::normalize(aim), delta);
    const bool on = turned && p->hands() && p->hands()->reach().prop_in_reach() == prop;
    _b.body().mouse(on);
}
