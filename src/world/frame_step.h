#pragma once
// The World's per-frame update runs in one fixed order. Every subsystem hooks
// its step into its row from its own part instead of editing the World's
// update, so the order lives in one table and each step in its own folder.
#include <array>
#include <cstddef>
#include <string_view>

enum class FrameStep : int {
    SKY_ADVANCE,
    SKY_SUN,
    SKY_MOON,
    NIGHT_LOOK,
    CAVE_DARKNESS,
    LAMP_BUDGET,
    STORM_EFFECTS,
    RAIN_SNOW,
    CLOUDS,
    SOUND_PREWARM,
    STARTER_SITE,
    NIGHT_ZOMBIES,
    BEACH_STONES,
    WILD_POTATOES,
    LANDING_PODS,
    CHICKEN_RESPAWN,
    EGG_HATCHING,
    HELD_MOBS,
    SPARROWS,
    COMET,
    WATCHER,
    LEAF_DECAY,
    CLEAR_REPORTS,
    WATER_FLOW,
    PLANT_REBUILDS,
    WIRE_REFRESH,
    GRASS_SPREAD,
    ALIENS,
    DERELICT_SITE,
    SPAWN_TOWN,
    SAPLINGS,
    FAR_OBJECTS,
    PLAYER_CHUNK,
    REAP,
    APPLY,
    CHUNK_LIFE,
    DISPATCH,
    COUNT
};

struct FrameStepRow {
    std::string_view name;
    bool needs_player;        // skipped while the World follows nobody
    bool off_in_tutorial;     // the tutorial suppresses world events
};

inline constexpr FrameStepRow FRAME_STEPS[] = {
    {"sky_advance", false, false},   {"sky_sun", false, false},         {"sky_moon", false, false},
    {"night_look", false, false},    {"cave_darkness", false, false},   {"lamp_budget", false, false},
    {"storm_effects", false, false}, {"rain_snow", false, false},       {"clouds", true, false},
    {"sound_prewarm", true, false},  {"starter_site", true, false},     {"night_zombies", true, true},
    {"beach_stones", true, false},   {"wild_potatoes", true, false},    {"landing_pods", true, true},
    {"chicken_respawn", true, false},{"egg_hatching", true, false},     {"held_mobs", true, false},
    {"sparrows", true, false},       {"comet", true, true},             {"watcher", true, true},
    {"leaf_decay", true, false},     {"clear_reports", true, false},    {"water_flow", true, false},
    {"plant_rebuilds", true, false}, {"wire_refresh", true, false},     {"grass_spread", true, false},
    {"aliens", true, true},          {"derelict_site", true, true},     {"spawn_town", true, false},
    {"saplings", true, false},       {"far_objects", true, false},      {"player_chunk", true, false},
    {"reap", true, false},           {"apply", true, false},            {"chunk_life", true, false},
    {"dispatch", true, false},
};
static_assert(std::size(FRAME_STEPS) == size_t(FrameStep::COUNT), "one row per FrameStep, in enum order");

constexpr const FrameStepRow& frame_step_row(FrameStep s) { return FRAME_STEPS[size_t(s)]; }

// The World stops its update at the first row that needs a player when it
// follows nobody: every row that needs none must come before all that do.
constexpr bool player_rows_come_last() {
    bool seen_player_row = false;
    for (const FrameStepRow& row : FRAME_STEPS) {
        if (row.needs_player) seen_player_row = true;
        else if (seen_player_row) return false;
    }
    return true;
}
static_assert(player_rows_come_last(), "rows without a player first: the frame update stops at the first that needs one");
