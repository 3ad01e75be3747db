// Net: what a shot or a blow of a peer may deal, judged by the server's copy
// of its bag, where the server has it standing and the blocks between.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "net/arms_rules.h"
#include "net/block_view.h"
#include "net/net.h"

namespace {

// Eyes and chest above the feet: a shot or blow leaves from either (a body
// crouched in a low tunnel still shoots from its chest).
constexpr double EYE_HEIGHT = 1.5;
constexpr double CHEST_HEIGHT = 0.9;
// A weapon paced a tenth faster than it fires: frames and the clock jitter.
constexpr double PACE_MARGIN = 0.9;

glm::dvec3 up_of(const glm::dvec3& p) {
    const double r = glm::length(p);
    return r > 1.0 ? p / r : glm::dvec3(0.0, 1.0, 0.0);
}

}  // namespace

const engine::Json* Net::record_of(int peer) const {
    const int64_t acc = account_of(peer);
    const engine::Json* rec = acc ? world.accounts.find(acc) : nullptr;
    return rec && rec->is_object() ? rec : nullptr;
}

bool Net::recorded_place(int peer, int& planet, glm::dvec3& feet) const {
    const auto it = peers.find(peer);
    if (it == peers.end() || !it->second.planet) return false;
    planet = int(*it->second.planet);
    feet = glm::dvec3(it->second.pos);
    return true;
}

bool Net::in_sight(int planet, const glm::dvec3& feet, const glm::dvec3& point) {
    BlockView& view = _sight_view ? *_sight_view : server_blocks();
    const glm::dvec3 up = up_of(feet);
    return line_clear(view, planet, feet + up * EYE_HEIGHT, point) ||
           line_clear(view, planet, feet + up * CHEST_HEIGHT, point);
}

bool Net::trigger_paced(int from, double interval) { return _trigger.spend(from, interval * PACE_MARGIN, now()); }

bool Net::_swing_paced(int from, double interval) { return _swing.spend(from, interval * PACE_MARGIN, now()); }

std::optional<double> Net::shot_power(int from, int planet, const glm::dvec3& point) {
    int at_planet = -1;
    glm::dvec3 feet;
    const engine::Json* rec = record_of(from);
    if (!rec || !recorded_place(from, at_planet, feet) || at_planet != planet) return std::nullopt;
    const ArmsRules::Gun gun = ArmsRules::guns(*rec);
    if (gun.item < 0 || !(glm::distance(feet, point) <= gun.range + ArmsRules::RANGE_SLACK)) return std::nullopt;
    if (!in_sight(planet, feet, point) || !trigger_paced(from, gun.interval)) return std::nullopt;
    return gun.damage;
}

bool Net::_blow_allowed(int from, double dmg) {
    const engine::Json* rec = record_of(from);
    if (!rec) return false;
    const ArmsRules::Blow b = ArmsRules::blow(*rec);
    return dmg <= b.damage && _swing_paced(from, b.interval);
}
