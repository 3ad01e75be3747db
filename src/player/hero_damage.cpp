/*
 * Turns blows, thorn pricks and hard landings into lost health, and lets belt items undo some of
 * it. Spears and thorns note their own cause and then go through take_damage, which softens the
 * amount, lowers the shared Vitals and starts the knockback; falls write to Vitals directly. The
 * knockback, slow and cooldown timers only run down when the step methods are called with the
 * frame's delta. Armour wear lives in armor_left and is the one value saved here.
 */
#include "player/hero_damage.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "items/items.h"
#include "player/hero_stats.h"
#include "player/inventory.h"
#include "player/survival_host.h"
#include "player/vitals.h"

namespace {

bool finite(const glm::dvec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// Worn gear must also be in the inventory: an equip slot naming an item with a count of 0 gives no
// protection.
bool carries(const HeroInventory& inv, ItemId item) { return Contents::count(inv.inventory, item) > 0; }

}  // namespace

void HeroDamage::take_damage(double amount, const glm::dvec3& from_in) {
    if (!std::isfinite(amount) || amount < 0.0) return;
    const glm::dvec3 from = finite(from_in) ? from_in : glm::dvec3(0.0);
    if (_host.death_pending() || _stats.grace_left() > 0.0) return;
    const double now = _host.now_s();
    // spear_hit and check_thorns note their cause just before calling, so its age is below 0.2 s
    // and the guess leaves it alone.
    if (_stats.cause_age(now) >= CAUSE_OWN) {
        const std::string label = cause_from ? cause_from(from) : std::string();
        if (!label.empty()) _stats.note_cause(label, now);
        else if (glm::dot(from, from) > 0.0) _stats.note_cause("Нападение", now);
    }
    if (_host.net_sleeping()) _host.wake_from_bed("Вас разбудили!");
    if (amount < ARMOR_IGNORED_FROM) amount = armor_absorb(amount);
    // With 14 health a blow of 9 is cut to 4 and leaves 10; at 10 or below it takes nothing.
    if (_host.tutorial()) amount = std::min(amount, std::max(_vitals.health - TUTORIAL_FLOOR, 0.0));
    _vitals.health = std::max(_vitals.health - amount, 0.0);
    hurt_feedback(from);
    if (_vitals.health <= 0.0) _host.die();
}

// The fur coat shields without wearing out. Chitin wears by what it soaks, not by the whole blow,
// and the blow that breaks it is still softened in full.
double HeroDamage::armor_absorb(double amount) {
    if (!(amount > 0.0)) return amount;
    if (_inv.equip_armor == Items::FUR_COAT && carries(_inv, Items::FUR_COAT)) return amount * (1.0 - Items::FUR_SHIELD);
    if (_inv.equip_armor != Items::CHITIN_ARMOR || !carries(_inv, Items::CHITIN_ARMOR)) return amount;
    if (armor_left <= 0.0) armor_left = Items::ARMOR_LIFE;  // 0 also stands for an armour never hit
    const double soaked = amount * Items::ARMOR_SHIELD;
    armor_left -= soaked;
    if (armor_left <= 0.0) {
        armor_left = 0.0;
        _inv.consume(Items::CHITIN_ARMOR);
        _host.notify("Хитиновая броня разбита");
    }
    return amount - soaked;
}

void HeroDamage::hurt_feedback(const glm::dvec3& from) {
    if (_hurt_cool <= 0.0) {
        _hurt_cool = HURT_COOL;
        _host.hurt_sound();
    }
    // Without a source there is no direction to push in; the sound above has already had its turn.
    if (glm::dot(from, from) < 1e-6) return;
    const glm::dvec3 u = _host.hero_up();
    glm::dvec3 d = _host.hero_position() - from;
    // Drops the part along up, so the push runs level with the ground.
    d -= u * glm::dot(d, u);
    if (glm::dot(d, d) < 1e-8) d = -_host.hero_facing();  // from straight above or below: pushed backwards
    if (glm::dot(d, d) < 1e-8 || !finite(d)) return;
    _knock = glm::normalize(d) * KNOCK_SPEED;
    _knock_left = KNOCK_TIME;
}

void HeroDamage::cool_hurt(double delta) { _hurt_cool = std::max(_hurt_cool - delta, 0.0); }

double HeroDamage::spear_factor() const { return carries(_inv, Items::KVARRA_SHIELD) ? Items::SHIELD_SPEAR : 1.0; }

void HeroDamage::spear_hit(double dmg, const glm::dvec3& from) {
    _stats.note_cause("Копьё Кварры", _host.now_s());
    take_damage(dmg * spear_factor(), from);
}

void HeroDamage::apply_slow(double sec, std::string_view why) {
    if (!std::isfinite(sec)) return;
    // The notice comes only when a slow begins. A second one does not add up: 3 s left and a new 2
    // s stay 3 s.
    if (_slow_left <= 0.0) _host.notify(why);
    _slow_left = std::max(_slow_left, sec);
}

bool HeroDamage::is_quiet() const { return carries(_inv, Items::QUIET_BOOTS); }

glm::dvec3 HeroDamage::knock_step(double delta) {
    if (_knock_left <= 0.0) return glm::dvec3(0.0);
    _knock_left -= delta;
    if (!finite(_knock)) return glm::dvec3(0.0);
    // The push fades in a straight line: with 0.14 s of 0.28 left it is half of KNOCK_SPEED, 3
    // m/s. The clamp caps longer times given through set_knock.
    return _knock * std::clamp(_knock_left / KNOCK_TIME, 0.0, 1.0);
}

double HeroDamage::slow_step(double delta) {
    if (_slow_left <= 0.0) return 1.0;
    _slow_left = std::max(_slow_left - delta, 0.0);
    return SLOW_FACTOR;
}

void HeroDamage::check_thorns(double delta, const glm::dvec3& up) {
    _thorn_cd = std::max(_thorn_cd - delta, 0.0);
    if (_thorn_cd > 0.0 || _vitals.health <= 0.0 || !_host.has_thorns()) return;
    const auto plant = _host.thorn_at(_host.hero_position() + up * THORN_PROBE_UP);
    if (!plant) return;
    _thorn_cd = THORN_EVERY;
    _stats.note_cause("Колючки", _host.now_s());
    take_damage(THORN_DAMAGE, *plant);
}

// Airborne calls store the speed and the first grounded one spends it, so a landing counts once.
// At -20 the loss is (20 - 14) * 0.9 = 5.4 health, at -12 there is only dust of strength 0.5.
void HeroDamage::check_fall_damage(bool on_ground, double fall_up) {
    if (!on_ground) {
        if (std::isfinite(fall_up)) _fall_speed = fall_up;
        return;
    }
    const double v = _fall_speed;
    _fall_speed = 0.0;
    if (v < FALL_DUST_FROM)
        _host.landing_dust(_host.hero_position() - _host.hero_up() * 0.85, std::clamp((-v - 7.0) / 10.0, 0.0, 1.0));
    if (v >= FALL_HURT_FROM) return;
    const double dmg = _stats.grace_left() > 0.0 ? 0.0 : (-v + FALL_HURT_FROM) * FALL_FACTOR;
    _stats.note_cause("Падение с высоты", _host.now_s());
    // Directly: no armour, knockback, sound or waking; the next vitals tick starts a death.
    _vitals.health = std::max(_vitals.health - dmg, 0.0);
    if (dmg > 1.0) _host.notify(engine::strf("Жёсткое приземление: -%.0f", dmg));
}

// Like the other belt items, answers a refusal text with nothing consumed, or "" once used.
std::string HeroDamage::use_stim() {
    const bool poisoned = _vitals.poisoned();
    if (_vitals.health >= Vitals::MAX && !poisoned) return "Здоровье и так полное";
    _inv.consume(Items::STIM);
    _vitals.health = std::min(_vitals.health + Items::STIM_HEAL, Vitals::MAX);
    _host.hand_shake(1.0);
    if (poisoned) {
        // The cure drains toxin_in first; only what is left of STIM_CURE lowers toxin.
        const double from_in = std::min(_vitals.toxin_in, double(Items::STIM_CURE));
        _vitals.toxin_in -= from_in;
        _vitals.toxin = std::max(_vitals.toxin - (Items::STIM_CURE - from_in), 0.0);
    }
    const std::string note =
        engine::strf("Стимулятор: +%d здоровья%s", int(Items::STIM_HEAL), poisoned ? ", яд ослаб" : "");
    _host.notify(note);
    return "";
}

std::string HeroDamage::use_regenerator() {
    if (_vitals.health >= Vitals::MAX && _slow_left <= 0.0) return "Здоровье и так полное";
    _inv.consume(Items::REGENERATOR);
    _vitals.health = Vitals::MAX;
    _slow_left = 0.0;
    _host.hand_shake(1.0);
    _host.notify("Регенератор: раны затянулись");
    return "";
}

std::string HeroDamage::use_patch() {
    std::string note;
    // An armor_left of 0 means unworn, so it needs no patch. Armour goes before the suit, and one
    // patch mends one of them.
    if (carries(_inv, Items::CHITIN_ARMOR) && armor_left > 0.0 && armor_left < Items::ARMOR_LIFE) {
        armor_left = Items::ARMOR_LIFE;
        note = "Броня залатана";
    } else if (carries(_inv, Items::HAZMAT) && _inv.hazmat_left > 0.0 && _inv.hazmat_left < Items::HAZMAT_LIFE) {
        _inv.hazmat_left = std::min(_inv.hazmat_left + Items::PATCH_HAZMAT, Items::HAZMAT_LIFE);
        note = engine::strf("Костюм залатан (%.0f с)", _inv.hazmat_left);
    } else {
        return "Латать нечего: броня и костюм целы";
    }
    _inv.consume(Items::RESIN_PATCH);
    _host.notify(note);
    return "";
}

std::string HeroDamage::use_horn() {
    const double now = _host.now_s();
    if (now < _horn_cd) return "Дыхания не хватает - рог ещё не готов";
    // The wait starts even if no warrior fled.
    _horn_cd = now + HORN_EVERY;
    const int fled = _host.scare_warriors(HORN_RANGE, HORN_FLEE);
    _host.hand_shake(0.6);
    _host.notify(fled > 0 ? "Рог вождя гудит над дюнами: воины Кварры бегут!" : "Рог вождя гудит над дюнами");
    return "";
}

void HeroDamage::from_json(const engine::Json& doc) {
    if (!doc.is_object()) return;
    const auto it = doc.find("armor_left");
    // A missing or broken value keeps the present one.
    if (it == doc.end() || !it->is_number() || !std::isfinite(it->get<double>())) return;
    armor_left = std::clamp(it->get<double>(), 0.0, Items::ARMOR_LIFE);
}
