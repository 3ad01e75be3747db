/*
 * Counts down the burning time and hurts the hero while it runs. update() drives it: every 0.25 s
 * it looks for fire, water and rain, and on each call it runs the timers and eases the veil.
 * Taking a seat ends the burning without a notice.
 */
#include "player/burning.h"

#include <algorithm>
#include <cmath>

#include "player/hero_damage.h"
#include "player/hero_stats.h"
#include "player/survival_host.h"

void Burning::ignite(double sec) {
    if (!std::isfinite(sec) || _host.in_seat() || _host.death_pending()) return;
    // Only a fresh fire sets the hurt timer. Resetting it at each renewal beside a fire would
    // bring a hurt about every 0.25 s instead of every 0.8 s.
    if (!is_burning()) {
        _burn_tick = FIRST_HURT;
        _host.notify("Вы горите! Отойдите от огня или найдите воду");
    }
    burn_left = std::max(burn_left, sec);
}

void Burning::extinguish(std::string_view why) {
    if (!is_burning()) return;
    burn_left = 0.0;
    if (!why.empty()) _host.notify(why);
}

void Burning::update(double delta) {
    _fire_check -= delta;
    if (_fire_check <= 0.0) {
        _fire_check = CHECK_EVERY;
        // Standing in fire keeps the burning topped up.
        if (!_host.in_seat() && !_host.death_pending() && _host.fire_near(_host.hero_position())) ignite(BURN_AFTER);
        // Tested after the fire, so water or rain wins when both reach the hero in one check.
        if (is_burning()) {
            if (_host.feet_in_water()) extinguish("Огонь потушен");
            else if (_host.rain_on_hero()) extinguish("Дождь потушил огонь");
        }
    }
    if (_host.in_seat()) burn_left = 0.0;
    if (is_burning()) {
        burn_left -= delta;
        _burn_tick -= delta;
        if (_burn_tick <= 0.0) {
            _burn_tick = BURN_TICK;
            burn_hurt();
        }
    }
    const double want = is_burning() ? 1.0 : 0.0;
    const double step = VEIL_RATE * delta;
    _burn_veil = want > _burn_veil ? std::min(_burn_veil + step, want) : std::max(_burn_veil - step, want);
    _host.set_burn_veil(_burn_veil);
}

void Burning::burn_hurt() {
    _host.sizzle_sound();
    _stats.note_cause("Огонь", _host.now_s());
    _damage.take_damage(BURN_DAMAGE);
}
