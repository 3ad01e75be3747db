/*
 * Keeps the hero's health, hunger, poisons and protective suit, one method per rule, each advanced
 * by the frame's delta. Radiation, toxic air and mushroom toxin take health, note a cause of death
 * and return true when health is at zero. The rules meet in shared fields: toxic_air() sets
 * _breath_tox and toxin_tick() raises toxin, both of which block heal_or_starve(); its _healing
 * flag in turn raises the energy use that satiety() turns into hunger through _hunger_drain. The
 * JSON pair saves and restores only the lasting values.
 */
#include "player/vitals.h"

#include <algorithm>
#include <cmath>

#include <glm/vec3.hpp>

#include "engine/core/log.h"
#include "items/items.h"
#include "player/hero_stats.h"
#include "player/inventory.h"
#include "player/survival_host.h"

namespace {

struct HandLook {
    int armor;
    glm::vec3 sleeve;
    glm::vec3 palm;
};
constexpr glm::vec3 SLEEVE{0.3f, 0.34f, 0.4f};
constexpr glm::vec3 PALM{0.86f, 0.64f, 0.48f};
constexpr HandLook HAND_LOOKS[] = {
    {Items::HAZMAT, {0.92f, 0.93f, 0.9f}, {0.8f, 0.82f, 0.8f}},
    {Items::CHITIN_ARMOR, {0.4f, 0.24f, 0.42f}, PALM},
    {Items::FUR_COAT, {0.46f, 0.33f, 0.21f}, PALM},
};

}  // namespace

// Brings the worn armour and hazmat_on into agreement, whichever of the two changed.
void Vitals::sync_suit() {
    HeroInventory& inv = _inv;
    if (inv.hazmat_on && inv.equip_armor != Items::HAZMAT) {
        // An active suit is put on by itself only if the armour slot is empty and the bag holds
        // one; otherwise it is switched off, and other armour stays on.
        if (inv.equip_armor == -1 && Contents::count(inv.inventory, Items::HAZMAT) > 0) inv.equip_armor = Items::HAZMAT;
        else inv.hazmat_on = false;
    } else if (inv.equip_armor == Items::HAZMAT && !inv.hazmat_on) {
        // Until _suit_seen is set, a worn suit with no time left gets a full life. Later the same
        // state means the suit was used up.
        if (inv.hazmat_left > 0.0 || !_suit_seen) {
            inv.hazmat_on = true;
            if (inv.hazmat_left <= 0.0) inv.hazmat_left = Items::HAZMAT_LIFE;
        } else {
            inv.equip_armor = -1;  // a spent suit does not stay worn
        }
    }
    _suit_seen = true;
    // The hands are recoloured only when the armour differs from the last one shown.
    if (inv.equip_armor == _look_armor) return;
    _look_armor = inv.equip_armor;
    glm::vec3 sleeve = SLEEVE, palm = PALM;
    for (const HandLook& l : HAND_LOOKS)
        if (l.armor == _look_armor) sleeve = l.sleeve, palm = l.palm;
    _host.hand_look(sleeve, palm);
}

void Vitals::_spend_suit() {
    _inv.hazmat_on = false;
    _inv.hazmat_left = 0.0;
    _inv.consume(Items::HAZMAT);
    _host.notify("Костюм пришёл в негодность");
}

bool Vitals::radiation(double delta) {
    double r = _host.radiation_at(_host.hero_position());
    // The negated comparison also turns away NaN, which would otherwise spread into health.
    if (!(r > 0.0) || !std::isfinite(r)) return false;
    if (_inv.hazmat_on) {
        _inv.hazmat_left -= delta;
        if (_inv.hazmat_left <= 0.0) _spend_suit();  // the frame that spends it takes the full dose
        else r *= Items::HAZMAT_SHIELD;
    }
    _stats.note_cause("Радиация", _host.now_s());
    health = std::max(health - r * delta, 0.0);
    // _rad_warn is shared with toxic_air(), so a notice from one hazard also delays the other's.
    _rad_warn -= delta;
    if (_rad_warn <= 0.0) {
        _rad_warn = 4.0;
        _host.notify(_inv.hazmat_on ? engine::strf("Радиация %.1f/с - костюм держит (%.0f с)", r, _inv.hazmat_left)
                                    : engine::strf("Радиация! Уровень %.1f/с", r));
    }
    return health <= 0.0;
}

bool Vitals::toxic_air(double delta) {
    // Cleared before the early returns, so that a seat, a ship, clean air or a suit lets healing
    // resume.
    _breath_tox = false;
    const double t = _host.in_seat() || _host.aboard_ship() ? 0.0 : _host.toxic_level();
    if (!(t > 0.0) || !std::isfinite(t)) return false;
    if (_inv.hazmat_on) {
        // Half the radiation's wear; the air does no harm in the frame that spends the suit.
        _inv.hazmat_left -= delta * 0.5;
        if (_inv.hazmat_left <= 0.0) _spend_suit();
        return false;
    }
    _breath_tox = true;
    _stats.note_cause("Ядовитый воздух", _host.now_s());
    health = std::max(health - t * delta, 0.0);
    _rad_warn -= delta;
    if (_rad_warn <= 0.0) {
        _rad_warn = 5.0;
        _host.notify("Ядовитый воздух! Наденьте защитный костюм или вернитесь в ракету");
    }
    return health <= 0.0;
}

void Vitals::food_poisoning(double delta) {
    if (poison_left <= 0.0) return;
    poison_left = std::max(poison_left - delta, 0.0);
    health = std::max(health - POISON_RATE * delta, POISON_FLOOR);
}

bool Vitals::toxin_tick(double delta) {
    if (toxin <= 0.0 && toxin_in <= 0.0) {
        // A toxin death or revive() zeroes the toxin while the stage still stands; the next call
        // then clears the sway and the bar once.
        if (_toxin_stage != 0) {
            _toxin_stage = 0;
            _host.camera_sway(0.0, 0.0);
            _host.set_toxin_bar(0.0, false);
        }
        return false;
    }
    // Swallowed toxin passes into the body bit by bit, and decay starts only after the last of it
    // is absorbed.
    if (toxin_in > 0.0) {
        const double a = std::min(toxin_in, TOXIN_ABSORB * delta);
        toxin_in -= a;
        toxin += a;
    } else {
        toxin = std::max(toxin - TOXIN_DECAY * delta, 0.0);
    }
    const int stage = toxin >= TOXIN_DEATH ? 3 : toxin >= TOXIN_HURT ? 2 : toxin >= TOXIN_NAUSEA ? 1 : 0;
    // Notices come only when the stage rises. A jump from 0 to 2 shows the severe one alone.
    if (stage > _toxin_stage) {
        if (stage >= 2 && _toxin_stage < 2) _host.notify("Яд разрушает тело! Срочно уголь или стимулятор");
        else if (stage == 1) _host.notify("Вас мутит: грибной яд. Активированный уголь поможет");
    }
    _toxin_stage = stage;
    if (stage == 3) {
        toxin = 0.0;
        toxin_in = 0.0;
        _stats.note_cause("Отравление грибами", _host.now_s());
        health = 0.0;
        _host.notify("Смертельное отравление грибами");
        return true;
    }
    if (stage >= 2) {
        _stats.note_cause("Отравление грибами", _host.now_s());
        health = std::max(health - TOXIN_DAMAGE * delta, 0.0);
    }
    // Added directly to the drain, so it costs hunger even while well_fed lasts.
    if (stage >= 1) _hunger_drain += 0.03 * delta;  // nausea empties the stomach
    _toxin_t += delta;
    _toxin_sway();
    _host.set_toxin_bar(toxin, stage >= 1);
    return health <= 0.0;
}

void Vitals::_toxin_sway() {
    // No sway up to toxin 30 and full sway from 90; at 60 k is 0.5, giving up to 0.03 m sideways
    // and 0.02 m up.
    const double k = std::clamp((toxin - 30.0) / 60.0, 0.0, 1.0);
    _host.camera_sway(std::sin(1.3 * _toxin_t) * 0.06 * k, std::sin(0.9 * _toxin_t + 1.0) * 0.04 * k);
}

void Vitals::satiety(double delta) {
    if (well_fed > 0.0) well_fed = std::max(well_fed - delta, 0.0);
    else _hunger_drain += delta * kcal_rate() / Items::KCAL_PER_POINT;
    // Hunger falls in whole points and the rest carries over: a drain of 1.02 takes one point and
    // leaves 0.02.
    if (_hunger_drain >= 1.0) {
        _hunger_drain -= 1.0;
        hunger = std::max(hunger - 1.0, 0.0);
    }
}

void Vitals::heal_or_starve(double delta) {
    _healing = false;
    // Between zero and HEAL_FROM hunger neither heals nor harms.
    if (hunger >= HEAL_FROM && health < MAX && poison_left <= 0.0 && !_breath_tox && toxin < TOXIN_NAUSEA) {
        health = std::min(health + HEAL_RATE * delta, MAX);
        _healing = true;
    } else if (hunger <= 0.0) {
        // Hunger renews its own cause each frame, so its age never has to reach 5 s again.
        const double now = _host.now_s();
        // A harm noted lately keeps naming the death for 5 s.
        if (_stats.cause_age(now) >= 5.0 || _stats.cause() == "Голод") _stats.note_cause("Голод", now);
        health = std::max(health - STARVE_RATE * delta, 0.0);
    }
}

void Vitals::bed_heal(double delta) {
    // Comes on top of heal_or_starve(), whatever the hunger, and leaves _healing alone, so it adds
    // no KCAL_HEAL.
    if (_host.net_sleeping() && health < MAX && poison_left <= 0.0) health = std::min(health + SLEEP_HEAL * delta, MAX);
}

double Vitals::kcal_per_day() {
    // Returns before the extras, so work, cold and healing cost nothing in bed.
    if (_host.in_bed()) return KCAL_SLEEP;
    double k = KCAL_IDLE;
    // Moving through the air, neither in water nor on the ground, counts as idle.
    if (_host.hero_speed() > 0.5) {
        if (_host.feet_in_water()) k = KCAL_SWIM;
        else if (_host.on_ground()) k = _host.sprinting() ? KCAL_RUN : KCAL_WALK;
    }
    if (_host.swinging()) k += KCAL_WORK;
    if (_inv.equip_armor != Items::FUR_COAT && cold_here()) k += KCAL_COLD;
    if (_healing) k += KCAL_HEAL;
    return k;
}

double Vitals::day_length() const {
    const double d = _host.day_length();
    if (!(d > 0.0) || !std::isfinite(d)) return NO_SKY_DAY;
    // The 60 s floor keeps a very short day from driving kcal_rate() up without limit.
    return std::max(d, 60.0);
}

double Vitals::kcal_rate() { return kcal_per_day() / day_length(); }

std::string Vitals::game_hours(double sec) const {
    const int h = std::max(int(std::lround(sec / day_length() * 24.0)), 1);
    // Picks the Russian word form: 1 and 21 take the singular, 11 does not. With a 1200 s day, 300
    // s gives 6 hours.
    const bool one = h % 10 == 1 && h % 100 != 11;
    return engine::strf("около %d %s", h, one ? "часа" : "часов");
}

bool Vitals::cold_here() {
    const double now = _host.now_s();
    // The answer is reused for one second to spare the world queries; a negative _cold_t means no
    // reading yet.
    if (_cold_t >= 0.0 && now - _cold_t < 1.0) return _cold;
    _cold_t = now;
    _cold = _host.sun_height() < -0.05 || _host.snow_fraction(_host.hero_position()) > 0.5;
    return _cold;
}

void Vitals::revive() {
    health = MAX;
    // Some food is granted, since at zero hunger the revived hero would start starving at once.
    hunger = std::max(hunger, 10.0);
    poison_left = 0.0;
    toxin = 0.0;
    toxin_in = 0.0;
}

engine::Json Vitals::to_json() const {
    return {{"health", health}, {"hunger", hunger}, {"well_fed", well_fed}};
}

namespace {

// Leaves out untouched when the key is missing, not a number or not finite, so from_json() keeps
// the current value.
bool read_real(const engine::Json& doc, const char* key, double& out) {
    if (!doc.is_object()) return false;
    const auto it = doc.find(key);
    if (it == doc.end() || !it->is_number()) return false;
    const double v = it->get<double>();
    if (!std::isfinite(v)) return false;
    out = v;
    return true;
}

}  // namespace

void Vitals::from_json(const engine::Json& doc) {
    double v = 0.0;
    // A restored hero at 0 health would die on its first frame with no cause.
    if (read_real(doc, "health", v)) health = std::clamp(v, 1.0, MAX);
    if (read_real(doc, "hunger", v)) hunger = std::clamp(v, 0.0, MAX);
    if (read_real(doc, "well_fed", v)) well_fed = std::clamp(v, 0.0, WELL_FED_MAX);
    // Poisons are not saved, so any left from before the load are cleared here.
    poison_left = toxin = toxin_in = 0.0;
}
