#pragma once
// The bot's rules for danger that need no world: whether to stand and fight
// a creature or run, how far it looks for one, what hurt it, and whether the
// hero was printed anew between two frames.
#include <string>
#include <string_view>

class BotThreat {
public:
    static constexpr double FIGHT_HP_FED = 6.0;    // health a fed bot fights above
    static constexpr double FIGHT_HP_HUNGRY = 11.0;
    static constexpr double FED = 16.0;            // fullness that counts as fed
    static constexpr double FLEE_HP = 6.0;         // a fight turns into a flight below
    static constexpr double SCAN_EVERY = 0.25;
    static constexpr double HOME_WALLS = 2.5;      // inside its house, only nearer foes count
    static constexpr double MAX_HEIGHT = 2.6;      // a foe farther along the up is out of reach
    static constexpr double RAD_LIMIT_RAID = 15.0;
    static constexpr double RAD_LIMIT = 21.0;      // above full health: leave at once
    // An angry wolf gives up a player more than 30 m off (flat) or 25 s
    // after its last hurt; a flight from it lasts until then.
    static constexpr double WOLF_GIVES_UP = 32.0;
    static constexpr double WOLF_FLEE_MAX_T = 30.0;
    static constexpr std::string_view HIT_NOTE = " вас ударил";
    static constexpr std::string_view GUARD_CAUSE = "робот-охранник";

    struct Choice {
        bool fight = false;
        std::string why;  // the reason of a flight ("бить нечем", "мало здоровья")
    };
    // An angry wolf (`wolf`) is always fought, with fists if need be: it
    // outlasts a flight (25 s, at 6.5 m/s against the bot's 7.6, over
    // ground that trips the bot up) but not a fight at a blow's reach.
    static Choice choose(bool has_weapon, double hp, double fullness, bool has_food, bool wolf = false);
    // How far the creature scan reaches.
    static double scan_radius(std::string_view mode, std::string_view role, bool protecting);

    // The nick of the player a HUD notice blames for a blow, "" for none:
    // the notice must end with the blow's words, so a notice that only
    // contains them (a lightning strike's) is nobody's blow.
    static std::string striker(std::string_view notice);

    // What the last health loss came from, "" when nothing explains it.
    struct Signs {
        bool fell = false;         // a fast fall less than 0.7 s ago
        std::string_view notice;   // the visible HUD notice
        bool creature_near = false;
        // The label of that creature as the game names it ("Волк"), "" unknown.
        std::string_view creature;
        bool guard_near = false;   // a crash's guard robot or spider bot within its reach
        bool radiation = false;
        bool toxic_air = false;
        bool poisoned = false;
    };
    static std::string hurt_cause(const Signs& s);

    // The bot's word for the cause the game itself wrote down for a death
    // ("Огонь", "Отравление грибами", ...), "" for an unknown one. Fire and
    // mushroom toxin leave no sign the bot watches, so without this their
    // deaths read as unexplained.
    static std::string game_cause(std::string_view hero_cause);

    // The game's cause names a creature (its label), not one of its own
    // causes of harm.
    static bool names_creature(std::string_view hero_cause);
    // The cause for a death by a creature of this label: "убил" and the
    // label with a small first letter ("убил волк"), "убила" for a name
    // whose first word is feminine ("убила матка выводка"); "убил зомби"
    // for a creature with no label.
    static std::string creature_cause(std::string_view label);
    // The line a won fight ends with, naming the creature of this label
    // that was struck: "волк побеждён", "петух побеждён", "побеждена" for a
    // feminine name; "зомби побеждён" for a creature with no label.
    static std::string beaten_line(std::string_view label);

    // A rebirth between two frames: health rose by more than 6 while the
    // body jumped more than 8 m, or a bag of 3 or more emptied while it
    // jumped more than 3 m.
    static bool reborn(double hp, double hp_prev, int bag, int bag_prev, double jumped);

    // Why a sleeping bot gets up, "" to sleep on: the morning, hunger below
    // 4, a creature within 7 m, radiation, a player speaking within 8 m.
    struct Waking {
        bool day = false;
        double fullness = 20.0;
        bool creature_near = false;
        // A wreck's guard robot walks up to whoever lies within its circle,
        // and harm does not wake a sleeper: its first bolt takes 12 of 20.
        bool guard_coming = false;
        // A shuttle seen falling lands by the bed: its flames and its guard
        // come down with it.
        bool landing = false;
        bool radiation = false;
        // A sapling beside the bed will grow into the sleeper's body.
        bool tree_coming = false;
        double talker_dist = -1.0;  // < 0: nobody speaks
    };
    static std::string wake_reason(const Waking& w);
};
