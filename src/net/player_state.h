#pragma once
// The player state row every client sends 15 times a second and the server
// relays: feet, look, up, act code, held item and planet. The act code packs
// the action into bits 0-3, the lamp (bit 4), the hand light (bit 5),
// burning (bit 6) and the worn armour's wear code (bits 7-8).
#include <cstdint>

#include <glm/vec3.hpp>

class PlayerState {
public:
    enum Act : int { IDLE = 0, WALK = 1, RUN = 2, JUMP = 3, MINE = 4, EAT = 5 };
    static constexpr int ACT_MASK = 15;
    static constexpr int ACT_LAMP = 16;
    static constexpr int ACT_TORCH = 32;
    static constexpr int ACT_FIRE = 64;
    static constexpr int ACT_WEAR_SHIFT = 7;
    static constexpr int ACT_WEAR_MASK = 3;
    static constexpr double SWING_MINE = 0.35;
    static constexpr double IDLE_BELOW = 0.6;  // m/s in the tangent plane
    static constexpr double RUN_ABOVE = 0.5;   // m/s over the walking speed

    // What the action is read from.
    struct Body {
        double eat_timer = 0.0;
        double mine_progress = 0.0;
        double swing = 0.0;
        bool on_floor = true;
        glm::dvec3 velocity{0.0};
        glm::dvec3 up{0.0, 1.0, 0.0};
        double walk_speed = 4.8;
    };
    struct Extras {
        bool lamp = false;
        bool torch = false;
        bool burning = false;
        int armor = -1;  // item id of the worn armour, -1 none
    };
    // A figure's reading of an act code.
    struct Decoded {
        int action = IDLE;
        bool lamp = false, torch = false, fire = false;
        int wear = 0;
    };

    static int wear_code(int item);
    static int act_of(const Body& body);
    static int act_code(int action, const Extras& extras);
    static Decoded decode(int64_t act);
};
