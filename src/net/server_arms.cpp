// ServerArms: what a shot or a blow of a peer may deal, judged by the
// server's copy of its bag, where the server has it standing and the blocks
// between.
#include "net/server_arms.h"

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

ServerArms::ServerArms(Net& net) : _net(net) {}

bool ServerArms::in_sight(int planet, const glm::dvec3& feet, const glm::dvec3& point) {
    BlockView& view = _sight_view ? *_sight_view : _net.server_blocks();
    const glm::dvec3 up = up_of(feet);
    return line_clear(view, planet, feet + up * EYE_HEIGHT, point) ||
           line_clear(view, planet, feet + up * CHEST_HEIGHT, point);
}

bool ServerArms::trigger_paced(int from, double interval) {
    return _trigger.spend(from, interval * PACE_MARGIN, _net.now());
}

bool ServerArms::_swing_paced(int from, double interval) {
    return _swing.spend(from, interval * PACE_MARGIN, _net.now());
}

std::optional<double> ServerArms::shot_power(int from, int planet, const glm::dvec3& point) {
    int at_planet = -1;
    glm::dvec3 feet;
    const engine::Json* rec = _net.record_of(from);
    if (!rec || !_net.recorded_place(from, at_planet, feet) || at_planet != planet) return std::nullopt;
    const ArmsRules::Gun gun = ArmsRules::guns(*rec);
    if (gun.item < 0 || !(glm::distance(feet, point) <= gun.range + ArmsRules::RANGE_SLACK)) return std::nullopt;
    if (!in_sight(planet, feet, point) || !trigger_paced(from, gun.interval)) return std::nullopt;
    return gun.damage;
}

bool ServerArms::blow_allowed(int from, double dmg) {
    const engine::Json* rec = _net.record_of(from);
    if (!rec) return false;
    const ArmsRules::Blow b = ArmsRules::blow(*rec);
    return dmg <= b.damage && _swing_paced(from, b.interval);
}

void ServerArms::forget(int peer) {
    _trigger.forget(peer);
    _swing.forget(peer);
}
