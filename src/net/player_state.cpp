/*
 * Reduces a player's body to one action, packs it with the light, fire and armour bits into an
 * integer, and unpacks that integer again.
 */
#include "net/player_state.h"

#include <glm/geometric.hpp>

#include "world/item_ids.h"

int PlayerState::wear_code(int item) {
    switch (item) {
        case ItemIds::HAZMAT: return 1;
        case ItemIds::CHITIN_ARMOR: return 2;
        case ItemIds::FUR_COAT: return 3;
        default: return 0;
    }
}

int PlayerState::act_of(const Body& b) {
    // The order of tests is the priority: someone eating while in the air shows EAT, not JUMP.
    if (b.eat_timer > 0.0) return EAT;
    if (b.mine_progress > 0.0 || b.swing > SWING_MINE) return MINE;
    if (!b.on_floor) return JUMP;
    if (b.velocity == glm::dvec3(0.0)) return IDLE;
    const double ul = glm::length(b.up);
    const glm::dvec3 u = ul > 0.0 ? b.up / ul : glm::dvec3(0.0, 1.0, 0.0);
    // Motion along up is taken out: velocity (3, 4, 0) with up +Y gives speed 3, a WALK.
    const double speed = glm::length(b.velocity - u * glm::dot(b.velocity, u));
    if (speed < IDLE_BELOW) return IDLE;
    return speed > b.walk_speed + RUN_ABOVE ? RUN : WALK;
}

int PlayerState::act_code(int action, const Extras& e) {
    // Running with a lamp in HAZMAT gives 2 + 16 + (1 << 7) = 146.
    return (action & ACT_MASK) | (e.lamp ? ACT_LAMP : 0) | (e.torch ? ACT_TORCH : 0) | (e.burning ? ACT_FIRE : 0) |
           (wear_code(e.armor) << ACT_WEAR_SHIFT);
}

PlayerState::Decoded PlayerState::decode(int64_t act) {
    Decoded d;
    d.action = int(act & ACT_MASK);
    d.lamp = (act & ACT_LAMP) != 0;
    d.torch = (act & ACT_TORCH) != 0;
    d.fire = (act & ACT_FIRE) != 0;
    d.wear = int((act >> ACT_WEAR_SHIFT) & ACT_WEAR_MASK);
    return d;
}
