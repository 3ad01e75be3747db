/*
 * Turns a held or released control into shots, charging them to a per-gun ammo map that is held by
 * reference and must outlive this object. hold() leads to step(), which waits out the cool-down
 * and reload, then either reloads an empty gun or spends a charge and calls fire(). A long hold
 * with the rifle raises the scope instead, and release() then takes the aimed shot through the
 * same fire(). The timers fall only in timers(), so without that call a gun that has fired stays
 * blocked.
 */
#include "player/hero_weapons.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "items/items.h"

void HeroWeapons::timers(double delta) {
    _shot_cd = std::max(_shot_cd - delta, 0.0);
    _no_cell_note = std::max(_no_cell_note - delta, 0.0);
    _reload_left = std::max(_reload_left - delta, 0.0);
}

// A gun with no entry counts as empty, so its first trigger pull reloads instead of firing.
int HeroWeapons::ammo_of(int gun) const {
    const auto it = _ammo.find(gun);
    return it == _ammo.end() ? 0 : it->second;
}

void HeroWeapons::hold(double delta, int item) {
    // With frames of 0.25 s, the first (0.25) still goes to step(); the second (0.50) passes
    // SCOPE_DELAY, raises the scope and skips step().
    if (item == Items::RIFLE) {
        _scope_hold += delta;
        if (_scope_hold >= SCOPE_DELAY) {
            scope_set(true);
            return;
        }
    }
    step(item);
}

void HeroWeapons::release() {
    if (_scoped) {
        scope_shot();
        scope_set(false);
    }
    _scope_hold = 0.0;
    _trigger_was = false;
}

void HeroWeapons::drop_scope() {
    scope_set(false);
    _scope_hold = 0.0;
}

void HeroWeapons::step(int gun) {
    const WeaponRow* spec = GearRules::weapon(gun);
    if (!spec) return;
    if (_reload_left > 0.0 || _shot_cd > 0.0) return;
    // The flag stays set until release(). A reload uses up the press too, so a single-shot gun
    // needs a new press to fire after it.
    if (!spec->automatic && _trigger_was) return;
    _trigger_was = true;
    if (ammo_of(gun) <= 0) {
        if (!reload(gun)) {
            if (_no_cell_note <= 0.0 && _host.has_hud()) {
                _host.notify(TEXT_NO_CELL);
                _no_cell_note = NO_CELL_NOTE_EVERY;
            }
            // Paces the retries of a held automatic gun; the notice has its own, longer timer.
            _shot_cd = NO_CELL_COOLDOWN;
        }
        return;
    }
    const int left = ammo_of(gun) - 1;
    _ammo[gun] = left;
    _shot_cd = spec->interval;
    fire(gun, *spec);
    if (left <= 0) _host.refresh_belt();
}

bool HeroWeapons::reload(int gun) {
    const WeaponRow* spec = GearRules::weapon(gun);
    if (!spec) return false;
    const bool creative = _host.creative();
    if (!creative && _host.count_of(Items::ENERGY_CELL) <= 0) return false;
    if (!creative) {
        _host.consume(Items::ENERGY_CELL);
        _host.give(Items::ENERGY_CELL_EMPTY, 1);
    }
    _ammo[gun] = spec->shots_per_cell;
    _reload_left = spec->reload_seconds;
    _host.gun_sound(GunSound::RELOAD_CLICK, 1.0);
    _host.notify(engine::strf(TEXT_NEW_CELL, spec->shots_per_cell));
    _host.refresh_belt();
    return true;
}

void HeroWeapons::fire(int gun, const WeaponRow& spec, std::optional<double> pitch) {
    const ShotEye eye = _host.eye();
    glm::dvec3 dir = eye.forward;
    if (spec.automatic) {
        // Added to a unit forward vector, an offset of 0.012 moves the aim about 1.2 units
        // sideways at a distance of 100.
        dir += eye.right * _rng.randf_range(-SPREAD, SPREAD);
        dir += eye.up * _rng.randf_range(-SPREAD, SPREAD);
    }
    if (glm::length(dir) < 1e-9) return;
    dir = glm::normalize(dir);
    const glm::dvec3 far_end = eye.position + dir * spec.range;
    const std::optional<ShotRayHit> hit = _host.shot_ray(eye.position, far_end);
    const glm::dvec3 end = hit ? hit->point : far_end;
    if (hit && hit->target) {
        ShotTarget& target = *hit->target;
        int dmg = int(std::lround(spec.damage));
        if (const std::optional<HeadShape> shape = target.head_shape();
            shape && HeadShots::head_hit(*shape, hit->point)) {
            dmg = HeadShots::head_damage(target.strength(), dmg);
            _host.notify(TEXT_HEAD);
        }
        const glm::dvec3 from = _host.hero_position();
        // take_shot() gets the first say; plain damage follows only if it returns false and the
        // target is not a placed prop.
        if (!target.take_shot(dmg, from) && !target.is_placed_prop()) target.take_damage_from_shot(dmg, from);
        _host.note_hit(target);
    }
    glm::dvec3 muzzle = _host.muzzle_point();
    if (glm::length(muzzle) <= 0.0) muzzle = eye.position + dir * 1.1 + eye.right * 0.14 - eye.up * 0.14;
    _host.draw_shot(muzzle, end, spec.bolt_color, hit.has_value());
    _host.make_noise(NOISE_SECONDS);
    const double p = pitch ? *pitch : _rng.randf_range(0.95, 1.06);
    _host.gun_sound(spec.automatic || gun == Items::RIFLE ? GunSound::ZAP_HEAVY : GunSound::ZAP_LIGHT, p);
    _host.set_swing(0.3);
    if (_host.online()) _host.send_shot(muzzle, end, gun, hit.has_value());
}

void HeroWeapons::scope_set(bool on) {
    if (on == _scoped || !_host.has_camera()) return;
    _scoped = on;
    _host.scope_view(on);
    if (on) _host.gun_sound(GunSound::RELOAD_CLICK, 1.3);
}

void HeroWeapons::scope_shot() {
    const WeaponRow* rifle = GearRules::weapon(Items::RIFLE);
    // The shot cool-down is not tested, so a step() shot early in the same hold does not block the
    // aimed one.
    if (!rifle || _reload_left > 0.0 || _host.count_of(Items::RIFLE) <= 0) return;
    if (ammo_of(Items::RIFLE) <= 0) {
        if (!reload(Items::RIFLE)) _host.notify(TEXT_NO_CELL);
        return;
    }
    _ammo[Items::RIFLE] = ammo_of(Items::RIFLE) - 1;
    // Changing a copy leaves the shared table row alone. Clearing automatic switches off the
    // spread in fire().
    WeaponRow aimed = *rifle;
    aimed.automatic = false;
    aimed.damage = SCOPE_DAMAGE;
    aimed.range = SCOPE_RANGE;
    fire(Items::RIFLE, aimed, 0.72);
    _shot_cd = SCOPE_COOLDOWN;
    _host.set_swing(0.6);
    _host.refresh_belt();
}
