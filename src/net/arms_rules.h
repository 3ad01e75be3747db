#pragma once
// What the server's copy of a player's bag lets it strike with: the guns it
// holds with a charge (a magazine the last kit reported, or an energy cell
// to load), the blades and tools of a blow, and what each deals at most and
// how often. The same numbers the player's own weapons use; the judges of
// shots and blows read them instead of the request's word.
#include <cstdint>

#include "engine/files/json_file.h"

class ArmsRules {
public:
    // A shot's target moves between the shot and its next push; a blow's
    // reach has the same slack on the server (set by the judges).
    static constexpr double RANGE_SLACK = 10.0;
    // A reflected guard-robot bolt, struck back with a saber.
    static constexpr double REFLECTED_DAMAGE = 3.0;

    struct Gun {
        int64_t item = -1;      // -1: no charged gun in the bag
        double damage = 0.0;    // the most one shot deals (a head shot of a strong target)
        double range = 0.0;     // metres, the scope's when it has one
        double interval = 0.0;  // least seconds between two shots of the fastest gun
    };
    // The charged guns of the bag copy in an account record, taken together.
    static Gun guns(const engine::Json& account);

    struct Blow {
        double damage = 1.0;    // bare hands
        double interval = 0.5;  // least seconds between two blows
    };
    static Blow blow(const engine::Json& account);
    static bool holds_saber(const engine::Json& account);
};
