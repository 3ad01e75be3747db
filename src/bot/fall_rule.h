#pragma once
// The health a fall takes, by the hero's own rule: a body that lands faster
// than the hurt threshold loses the excess times the factor. A fall of
// `metres` from rest reaches sqrt(2 g h).
#include <algorithm>
#include <cmath>

#include "player/hero_damage.h"

namespace FallRule {

// A bot takes no fall that would leave it less health than this.
constexpr double HEALTH_LEFT = 10.0;

inline double hurt(double metres, double gravity) {
    const double v = std::sqrt(2.0 * gravity * std::max(metres, 0.0));
    return std::max(0.0, (v + HeroDamage::FALL_HURT_FROM) * HeroDamage::FALL_FACTOR);
}

// How high a jump of `speed` lifts the feet over the floor it leaves.
inline double jump_rise(double speed, double gravity) { return gravity > 0.0 ? speed * speed / (2.0 * gravity) : 0.0; }

}  // namespace FallRule
