/*
 * Keeps three flags that tell a light lit by drawing the lamp from one lit by the key, so that
 * putting the lamp away ends only the first kind.
 */
#include "player/kerosene_lamp.h"

std::string KeroseneLamp::toggle(bool have_lamp) {
    if (!have_lamp) return TEXT_NO_LAMP;
    on = !on;
    by_hand = false;
    // Bars auto_light from relighting the lamp on the next frame while it stays in hand.
    hand_off = !on;
    return std::string("Лампа: ") + (on ? "горит" : "погашена");
}

bool KeroseneLamp::auto_light(bool held, bool have_lamp) {
    if (!held) hand_off = false;
    if (held && !on && !hand_off && have_lamp) {
        on = true;
        by_hand = true;
        return true;
    }
    if (!held && on && by_hand) {
        on = false;
        by_hand = false;
        return true;
    }
    return false;
}

bool KeroseneLamp::self_layer_due(double delta) {
    _self_layer_left -= delta;
    if (_self_layer_left > 0.0) return false;
    _self_layer_left = SELF_LAYER_EVERY;
    return true;
}
