// What a save keeps of the hero, and putting a read record back.
#include <algorithm>

#include "engine/physics/character_body.h"
#include "items/items.h"
#include "player/hero_life.h"
#include "player/player.h"
#include "sky/solar_system.h"

HeroRecord Player::save_hero() const {
    HeroRecord r;
    r.pos = position_d();
    r.fwd = _look.forward();
    const HeroSurvival& s = _life->survival;
    r.health = s.vitals.health;
    r.hunger = s.vitals.hunger;
    r.well_fed = s.vitals.well_fed;
    r.inventory = inv.inventory;
    r.tool_wear = std::map<int, int>(tool_wear.begin(), tool_wear.end());
    r.weapon_ammo = weapon_ammo;
    r.armor_left = s.damage.armor_left;
    r.equip_armor = inv.equip_armor;
    r.equip_light = inv.equip_light;
    r.torch_on = inv.torch_on;
    r.hazmat_on = inv.hazmat_on;
    r.hazmat_left = inv.hazmat_left;
    r.stats = s.stats.to_json();
    r.journal = journal;
    r.slot_order = inv.slot_order;
    r.hotbar_pinned = inv.hotbar_pinned;
    r.hotbar_pinned.resize(HeroRecord::PIN_ENTRIES, -1);
    return r;
}

void Player::load_hero(const HeroLoad& load) {
    const HeroRecord& r = load.record;
    inv.inventory = r.inventory;
    // Cleaned and clamped on the way in: a health of 0 or NaN would die at once.
    _life->survival.from_json(
        {{"health", r.health}, {"hunger", r.hunger}, {"well_fed", r.well_fed}, {"armor_left", r.armor_left}, {"stats", r.stats}});
    tool_wear = ToolWearMap(r.tool_wear.begin(), r.tool_wear.end());
    weapon_ammo = r.weapon_ammo;
    if (load.with_equip) {
        // A slot keeps its item only while the new bag holds one.
        const auto held = [&](ItemId item) { return item > 0 && Contents::count(inv.inventory, item) > 0; };
        inv.equip_armor = Items::is_wear_item(r.equip_armor) && held(r.equip_armor) ? r.equip_armor : -1;
        inv.equip_light = r.equip_light == Items::FLASHLIGHT && held(r.equip_light) ? r.equip_light : -1;
        inv.torch_on = r.torch_on && inv.equip_light != -1;
    } else {
        inv.check_equipped();
    }
    inv.hazmat_on = r.hazmat_on && inv.equip_armor == Items::HAZMAT;
    inv.hazmat_left = r.hazmat_left;
    journal = r.journal;
    inv.slot_order = r.slot_order;
    if (load.with_pins) inv.hotbar_pinned = r.hotbar_pinned;
    inv.forget_belt_choices();
}

void Player::move_to(const glm::dvec3& at) {
    set_position_d(at);
    velocity = glm::dvec3(0.0);
    if (_body) _body->set_up(up_vector());
    init_facing();
}

void Player::turn_to(const glm::dvec3& fwd) {
    const glm::dvec3 u = up_vector();
    const glm::dvec3 flat = fwd - u * glm::dot(fwd, u);
    if (!(glm::dot(flat, flat) > 1e-6)) return;  // along the up, or not a number: no facing in it
    _look.set_forward(glm::normalize(flat));
    apply_basis();
}

// The hero's ship is the solar system's: the one it flies and leaves behind.
namespace {
SolarSystem* system_of(const Player& p) {
    return p.parent() ? dynamic_cast<SolarSystem*>(p.parent()->find_child("SolarSystem")) : nullptr;
}
}  // namespace

engine::Node* Player::own_ship() const {
    const SolarSystem* sys = system_of(*this);
    return sys ? sys->own_ship() : nullptr;
}

glm::dvec3 Player::own_ship_position() const {
    const SolarSystem* sys = system_of(*this);
    return sys ? sys->own_ship_position().value_or(glm::dvec3(0.0)) : glm::dvec3(0.0);
}

// The scene's ship maker stands behind the solar system's respawn hook, the
// same one a planet change uses to bring a parked ship back.
bool Player::make_ship(const glm::dvec3& at) {
    SolarSystem* sys = system_of(*this);
    if (!sys || !sys->world_links()) return false;
    sys->world_links()->respawn_ship(at);
    return sys->own_ship() != nullptr;
}
