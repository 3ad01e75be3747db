#pragma once
// The hero's physics step and frame loop as two fixed orders of rows, like
// the World's frame update: every part of the hero (vitals, weapons, sleep,
// fishing, ...) hooks its step into its row instead of editing the loop. A
// hook returns false to end the step or the frame at its row (a hero lying
// in bed moves no further; an open panel ends the frame before the hands).
#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

enum class PlayerPhysicsStep : int {
    STATISTICS,    // always first
    SLEEP_HOLD,    // lying in a bed or the pod
    AWAIT_GROUND,  // held still until ground is found below
    WAKING,        // the wake-up animation
    MOVE,          // up, wish, speed, vertical speed, knockback, move and slide
    FOOTSTEPS,
    FALL_DAMAGE,
    UNSTUCK,
    FELL_THROUGH,
    COUNT
};

enum class PlayerFrameStep : int {
    AUTOSAVE,
    TOUCH,
    WAKE_CHECK,
    VITALS,
    TUTORIAL_HOLD,
    HELD_ITEM,
    FLASHLIGHT,
    TOWN_KIT,
    FISHING,
    HUD_VITALS,
    SHIP_SEAT,  // in a ship's seat the frame ends here
    VIEW_TARGET,
    EATING,
    WATER_AMBIENCE,
    ORE_SCANNER,
    LADDERS,
    KEROSENE_LAMP,
    PANELS,  // an open panel ends the frame here
    HANDS,   // guns, the saber, mining and the tool view
    DEBUG_LINE,
    COUNT
};

inline constexpr std::string_view PLAYER_PHYSICS_STEP_NAMES[] = {
    "statistics", "sleep_hold", "await_ground", "waking", "move", "footsteps", "fall_damage", "unstuck",
    "fell_through",
};
static_assert(std::size(PLAYER_PHYSICS_STEP_NAMES) == size_t(PlayerPhysicsStep::COUNT), "one name per step");

inline constexpr std::string_view PLAYER_FRAME_STEP_NAMES[] = {
    "autosave",    "touch",          "wake_check",  "vitals",  "tutorial_hold", "held_item", "flashlight",
    "town_kit",    "fishing",        "hud_vitals",  "ship_seat", "view_target", "eating",  "water_ambience",
    "ore_scanner", "ladders",        "kerosene_lamp", "panels", "hands",        "debug_line",
};
static_assert(std::size(PLAYER_FRAME_STEP_NAMES) == size_t(PlayerFrameStep::COUNT), "one name per step");

// Hooks by row, run in row order and, within a row, in the order added.
template <class Step>
class PlayerHooks {
public:
    using Hook = std::function<bool(double delta_seconds)>;

    void add(Step step, Hook hook) { _rows[size_t(step)].push_back(std::move(hook)); }
    // Runs every row; false when a hook ended the pass.
    bool run(double delta_seconds) const {
        for (const std::vector<Hook>& row : _rows)
            for (const Hook& hook : row)
                if (!hook(delta_seconds)) return false;
        return true;
    }

private:
    std::array<std::vector<Hook>, size_t(Step::COUNT)> _rows;
};
