// Net: shots and blows. A client's shot is relayed to the other players on
// its planet so that they see the beam; the damage of a shot or of a blow to
// another player is decided by the server, bounded, and within the reach of
// the shooter's gun or the hitter's arm.
#include <algorithm>

#include <glm/geometric.hpp>

#include "items/gear_rules.h"
#include "net/net.h"
#include "net/net_avatar.h"
#include "net/nicknames.h"
#include "net/shot_beam.h"
#include "player/hero_life.h"
#include "player/player.h"

using engine::NetArgs;
using engine::NetValue;

namespace {

// Where a shot or blow meets a body standing at `feet`.
glm::dvec3 chest_of(const glm::dvec3& feet) {
    const double r = glm::length(feet);
    return r > 1.0 ? feet + feet / r * 0.9 : feet;
}

}  // namespace

void Net::send_shot(const glm::dvec3& from, const glm::dvec3& to, int weapon, bool hit) {
    if (mode != Mode::CLIENT) return;
    send(engine::NetTransport::SERVER_ID, "ask_shot",
         {NetValue(int64_t(shown_planet())), NetValue(glm::vec3(from)), NetValue(glm::vec3(to)),
          NetValue(int64_t(weapon)), NetValue(hit)});
}

bool Net::_shot_too_far(int from, const glm::dvec3& pos) const {
    auto it = peers.find(from);
    if (it == peers.end() || !it->second.planet) return false;  // never reported: no position at all
    return glm::distance(glm::dvec3(it->second.pos), pos) > SHOT_RANGE;
}

void Net::srv_ask_shot(const NetArgs& a) {
    const int from = sender_id();
    if (!_shot_count.allow(from)) return;
    const int64_t planet = a[0].as_int();
    const glm::vec3 f = a[1].as_vector(), t = a[2].as_vector();
    if (glm::distance(glm::dvec3(f), glm::dvec3(t)) > SHOT_RANGE + 5.0) return;
    for (const auto& [id, e] : peers)
        if (id != from && e.planet && *e.planet == planet) send(id, "shot_fx", {a[0], a[1], a[2], a[3], a[4]});
}

void Net::cli_shot_fx(const NetArgs& a) {
    engine::Node* w = world_node();
    if (!w) return;
    const int planet = int(a[0].as_int());
    const int weapon = int(a[3].as_int());
    if (planet != shown_planet() || !GearRules::is_weapon(weapon)) return;
    const glm::dvec3 reported(a[1].as_vector());
    const glm::dvec3 to(a[2].as_vector());
    // Start at the shooter's gun: the nearest figure holding a gun model within 2.5 m.
    glm::dvec3 start = reported;
    double best = 2.5;
    for (const auto& [id, ref] : _figures.all()) {
        auto* fig = dynamic_cast<NetAvatar*>(ref.get());
        if (!fig) continue;
        const double d = glm::distance(fig->figure_position(), reported);
        if (d >= best) continue;
        const glm::dvec3 m = fig->muzzle_point();
        if (m == glm::dvec3(0.0)) continue;
        best = d;
        start = m;
    }
    const bool hit = a[4].as_bool();
    shot_drawn.emit(start, to, weapon, hit);
    w->add_child(std::make_unique<ShotBeam>(start, to, ShotBeam::colour_of(weapon), hit));
}

bool Net::may_hurt(int from, int target, double reach, Blow kind) {
    auto hitter = peers.find(from);
    auto victim = peers.find(target);
    if (target == from || hitter == peers.end() || victim == peers.end()) return false;
    // Until both have a place the server accepted neither stands anywhere,
    // and two places only compare on one planet.
    if (!hitter->second.planet || !victim->second.planet || *hitter->second.planet != *victim->second.planet) return false;
    const glm::dvec3 at(victim->second.pos);
    if (SpawnGuard::contains(at) || !(glm::distance(glm::dvec3(hitter->second.pos), at) <= reach)) return false;
    PairPace& pace = kind == Blow::PVP ? _blow_pace : kind == Blow::SHOT ? _shot_pace : _mob_pace;
    return pace.allow(from, target);
}

void Net::srv_ask_pvp_shot(const NetArgs& a) {
    const int from = sender_id();
    const int target = int(a[0].as_int());
    const double dmg = a[1].as_real();
    if (!(dmg > 0.0) || target == from || !_shot_count.allow(from)) return;
    // A gun of the shooter's bag copy, charged, that reaches the victim's
    // chest where the server has it, through no block.
    int planet = -1;
    glm::dvec3 feet;
    if (!recorded_place(target, planet, feet)) return;
    const std::optional<double> power = _arms.shot_power(from, planet, chest_of(feet));
    if (!power || !may_hurt(from, target, SHOT_RANGE, Blow::SHOT)) return;
    auto shooter = peers.find(from);
    const std::string who = shooter->second.nick.empty() ? std::string(Nicknames::DEFAULT) : shooter->second.nick;
    send(target, "pvp_hurt", {NetValue(std::min({dmg, PVP_SHOT_MAX, *power})), NetValue(who), NetValue(shooter->second.pos)});
}

void Net::srv_ask_pvp(const NetArgs& a) {
    const int from = sender_id();
    const int target = int(a[0].as_int());
    const double dmg = a[1].as_real();
    // A blow's damage is known to the hitter's client: more than any blow
    // deals is refused, not cut down.
    if (!(dmg > 0.0 && dmg <= PVP_BLOW_MAX) || target == from) return;
    // What the hitter's bag copy strikes with, at a victim in its sight.
    int planet = -1, at_planet = -1;
    glm::dvec3 feet, hitter_feet;
    if (!recorded_place(target, planet, feet) || !recorded_place(from, at_planet, hitter_feet) || at_planet != planet)
        return;
    if (!_arms.in_sight(planet, hitter_feet, chest_of(feet)) || !_arms.blow_allowed(from, dmg)) return;
    if (!may_hurt(from, target, PVP_BLOW_REACH, Blow::PVP)) return;
    auto hitter = peers.find(from);
    const std::string who = hitter->second.nick.empty() ? std::string(Nicknames::DEFAULT) : hitter->second.nick;
    send(target, "pvp_hurt", {NetValue(dmg), NetValue(who), NetValue(hitter->second.pos)});
}

void Net::cli_pvp_hurt(const NetArgs& a) {
    // No one blow or shot deals more, whatever a server says.
    const double dmg = std::clamp(a[0].as_real(), 0.0, PVP_HURT_MAX);
    if (!(dmg > 0.0)) return;
    const std::string who = a[1].as_text();
    const glm::dvec3 from(a[2].as_vector());
    pvp_hurt_received.emit(dmg, who, from);
    if (Player* p = local_hero()) {
        p->life().take_damage(dmg, from);
        p->notify(who + " вас ударил");
    }
}
