#pragma once
// The kerosene lamp's switch: lit by hand when taken in hand (unless the
// player put it out with the key while holding it), out again when put away
// if holding lit it; lit by the key it burns on when put away. No fuel.
#include <cmath>
#include <string>

class KeroseneLamp {
public:
    static constexpr double ENERGY = 3.2;
    static constexpr double FLICKER = 0.3;
    static constexpr double SELF_LAYER_EVERY = 0.5;
    static constexpr const char* TEXT_NO_LAMP = "Нужна керосиновая лампа";

    // Key L: the notice to show ("" never: a refusal or the new state).
    std::string toggle(bool have_lamp);
    // Every frame: true when the light's visibility changed.
    bool auto_light(bool held, bool have_lamp);
    // Every frame while burning: whether the self layer is due.
    bool self_layer_due(double delta_seconds);
    static double energy_at(double now_ms) { return ENERGY + FLICKER * std::sin(0.004 * now_ms); }

    bool on = false;
    bool by_hand = false;
    bool hand_off = false;

private:
    double _self_layer_left = 0.0;
};
