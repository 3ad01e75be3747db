/*
 * Lets the caves read and affect the hero through the World's player. Call current() first and go
 * on only if it returns non-null: it stores the Player pointer that the other methods use without
 * checking it. Calling it again picks up a replaced player.
 */
#include "app/cave_hero_link.h"

#include <algorithm>

#include "engine/render/light_3d.h"
#include "player/hero_gear.h"
#include "player/hero_hands.h"
#include "player/hero_life.h"
#include "player/player.h"
#include "world/world.h"

CaveHero* CaveHeroLink::current() {
    _p = dynamic_cast<Player*>(_world.player);
    return _p ? this : nullptr;
}

glm::dvec3 CaveHeroLink::position() const { return _p->position_d(); }

glm::dvec3 CaveHeroLink::up() const { return _p->up_vector(); }

bool CaveHeroLink::view(glm::dvec3& eye, glm::dvec3& forward) const {
    if (!_p->camera) return false;
    eye = _p->camera_position();
    forward = _p->camera_forward();
    return true;
}

void CaveHeroLink::slow_at_least(double seconds) {
    HeroDamage& damage = _p->life().survival.damage;
    // The longer time wins and the two never add up: with 3 s left, asking for 2 keeps 3 and
    // asking for 5 gives 5.
    damage.set_slow_left(std::max(damage.slow_left(), seconds));
}

void CaveHeroLink::sicken_at_least(double seconds) {
    double& left = _p->life().survival.vitals.poison_left;
    left = std::max(left, seconds);
}

bool CaveHeroLink::notify(std::string_view text) {
    if (!_p->hud) return false;
    _p->notify(text);
    return true;
}

// Empty when the hero has no gear or the gear no torch light, which differs from a torch at energy
// 0.
std::optional<double> CaveHeroLink::torch_energy() const {
    const engine::SpotLight3D* t = _p->hero_gear() ? _p->hero_gear()->torch_light() : nullptr;
    if (!t) return std::nullopt;
    return double(t->energy);
}

void CaveHeroLink::set_torch_energy(double energy) {
    if (engine::SpotLight3D* t = _p->hero_gear() ? _p->hero_gear()->torch_light() : nullptr) t->energy = float(energy);
}

void CaveHeroLink::jolt() {
    if (_p->hands()) _p->hands()->mining().set_grab_shake(1.0);
}
