/*
 * Holds the course script as compile-time tables: an ordered list of steps for each zone and a
 * list of the items handed out with it, both looked up by a zone number that starts at 0. Rows are
 * positional initialisers of TutorialStep, so a value's place in the braces decides its field, and
 * fields left off at the end keep the struct's defaults. The accessors return spans over these
 * constants, so a caller holds a view that stays valid for the whole run. Two static_asserts tie
 * the table lengths to ZONES.
 */
#include "tutorial/tutorial_steps.h"

#include "planet/vox.h"

namespace {

using K = CompletionKind;
using I = ItemIds;
constexpr const char* LMB = "🖱 Левая кнопка";
constexpr const char* RMB = "🖱 Правая кнопка";
constexpr const char* SPACE = "Пробел";

// Every zone but the first opens by leading the player to its start.
#define NEXT_ZONE {"next_zone", K::REACH, "start", -1, 1, SKIP_NEAR}

// Middle fields cannot be skipped: z1_look writes out an empty point, item -1 and count 1 only to
// reach its flag SIDE and the strings after it.
constexpr TutorialStep ZONE0[] = {
    {"z1_intro", K::VOICE},
    {"z1_look", K::LOOK, {}, -1, 1, SIDE, "look", "Мышь", "z1_look_help"},
    {"z1_walk", K::REACH, "flag1", -1, 1, 0, "dpad_up", "W", "z1_walk_help"},
    {"z1_turn", K::REACH, "flag2", -1, 1, 0, "look", "Мышь + W", "z1_turn_help"},
    {"z1_run", K::REACH_RUN, "flag3", -1, 1, 0, "run", "Shift", "z1_run_help"},
    {"z1_done", K::VOICE, {}, -1, 1, LAST},
};
constexpr TutorialStep ZONE1[] = {
    NEXT_ZONE,
    {"z2_intro", K::VOICE},
    {"z2_jump", K::CLIMB, "step1", -1, 1, 0, "jump", SPACE, "z2_jump_help"},
    {"z2_up", K::CLIMB, "step2", -1, 1, 0, "jump", SPACE, "z2_up_help"},
    {"z2_gap", K::CLIMB, "step3", -1, 1, 0, "jump", SPACE, "z2_gap_help"},
    {"z2_ladder", K::CLIMB, "top", -1, 1, 0, "jump", "Держи Пробел", "z2_ladder_help"},
    {"z2_done", K::VOICE, {}, -1, 1, LAST},
};
// The kit for this zone holds a shovel and no dirt, so the digging step has to come before
// z3_belt, which asks for dirt in the hand.
constexpr TutorialStep ZONE2[] = {
    NEXT_ZONE,
    {"z3_intro", K::VOICE},
    {"z3_tool", K::VOICE, {}, I::SHOVEL_IRON, 1, 0, "slot"},
    {"z3_dig", K::DIG, "dirt", -1, 3, 0, "mine", LMB, "z3_dig_help"},
    {"z3_belt", K::HOLD, {}, Vox::DIRT, 1, 0, "slot", "#slot", "z3_belt_help"},
    {"z3_place", K::BUILD, {}, -1, 1, 0, "build", RMB, "z3_place_help"},
    {"z3_ledge", K::CLIMB, "ledge", -1, 1, 0, "build", RMB, "z3_ledge_help"},
    {"z3_done", K::VOICE, {}, -1, 1, LAST},
};
// z4_table leaves `as` empty, so the placed bench is recorded as the point "table", which z4_open
// and the later MAKE rows refer to. Placing must therefore stay ahead of them.
constexpr TutorialStep ZONE3[] = {
    NEXT_ZONE,
    {"z4_intro", K::VOICE},
    {"z4_table", K::PLACED, {}, Vox::TABLE, 1, 0, "use_item", RMB, "z4_table_help"},
    {"z4_open", K::PANEL, "table", -1, 1, 0, "use", "E", "z4_open_help"},
    {"z4_stone", K::MAKE, {}, I::SHARP_STONE, 1, 0, "craft", {}, "z4_craft_help"},
    {"z4_close", K::PANEL_CLOSED, {}, -1, 1, 0, "bag", "E"},
    {"z4_take", K::HOLD, {}, I::SHARP_STONE, 1, 0, "slot", "#slot", "z4_take_help"},
    {"z4_chop", K::HAVE, "tree", Vox::LOG, 1, 0, "mine", LMB, "z4_chop_help"},
    {"z4_planks", K::MAKE, "table", Vox::PLANKS, 4, 0, "craft", {}, "z4_craft_help"},
    {"z4_sticks", K::MAKE, "table", I::STICK, 4, 0, "craft", {}, "z4_craft_help"},
    {"z4_axe", K::MAKE, "table", I::AXE_IRON, 1, 0, "craft", {}, "z4_craft_help"},
    {"z4_done", K::VOICE, {}, -1, 1, LAST},
};
// This list sits at index 4, the value of FOOD_ZONE, so hunger() lowers the player's hunger for
// these steps. Moving the lesson means changing that constant too.
constexpr TutorialStep ZONE4[] = {
    NEXT_ZONE,
    {"z5_intro", K::VOICE, {}, -1, 1, 0, "hearts"},
    {"z5_food", K::VOICE, {}, -1, 1, 0, "foods"},
    {"z5_apples", K::MAKE, "apples", I::APPLE, 3, 0, {}, {}, "z5_apples_help"},
    {"z5_eat", K::EAT, {}, I::APPLE, 1, 0, "use_item", RMB, "z5_eat_help"},
    {"z5_full", K::VOICE, {}, -1, 1, 0, "foods"},
    {"z5_till", K::TILL, "bed", I::HOE, 1, 0, "use_item", RMB, "z5_till_help"},
    {"z5_plant", K::PLANTED, "bed", I::POTATO, 1, REFILL, "use_item", RMB, "z5_plant_help"},
    {"z5_grow", K::RIPE, "bed"},
    {"z5_dig", K::MAKE, "bed", I::POTATO, 1, 0, "mine", LMB, "z5_dig_help"},
    {"z5_done", K::VOICE, {}, -1, 1, LAST},
};
// z6_furnace names its point "furnace" through `as`, and the four furnace steps after it look for
// that name.
constexpr TutorialStep ZONE5[] = {
    NEXT_ZONE,
    {"z6_intro", K::VOICE},
    {"z6_take", K::HOLD, {}, I::SHARP_STONE, 1, 0, "slot", "#slot", "z4_take_help"},
    {"z6_ore", K::MAKE, "ore", Vox::IRON_ORE, 2, 0, "mine", LMB, "z6_ore_help"},
    {"z6_furnace", K::PLACED, {}, Vox::FURNACE, 1, 0, "use_item", RMB, "z6_furnace_help", "furnace"},
    {"z6_open", K::PANEL, "furnace", -1, 1, 0, "use", "E", "z6_open_help"},
    {"z6_smelt", K::SMELTING, "furnace", I::IRON_INGOT, 1, 0, "craft", {}, "z4_craft_help"},
    {"z6_wait", K::SMELTED, "furnace"},
    {"z6_take_out", K::MAKE, "furnace", I::IRON_INGOT, 1, 0, "takeout", {}, "z6_take_help"},
    {"z6_done", K::VOICE, {}, -1, 1, LAST},
};
// Same pattern with "lamp": z7_lamp records the point and z7_wire uses it.
constexpr TutorialStep ZONE6[] = {
    NEXT_ZONE,
    {"z7_intro", K::VOICE, "station"},
    {"z7_lamp", K::PLACED, "post", I::ELECTRIC_LAMP, 1, 0, "use_item", RMB, "z7_lamp_help", "lamp"},
    {"z7_wire", K::LAMP_ON, "lamp", I::COPPER_WIRE, 1, 0, "use_item", RMB, "z7_wire_help"},
    {"z7_done", K::VOICE, {}, -1, 1, LAST},
};
// Point names repeat between zones: "bed" is the sleeping place here and the potato patch in
// ZONE4, so a name means something only together with its zone.
constexpr TutorialStep ZONE7[] = {
    NEXT_ZONE,
    {"z8_intro", K::VOICE, {}, -1, 1, NIGHT},
    {"z8_lamp", K::LAMP_PLACED, {}, I::LAMP, 1, 0, "use_item", RMB, "z8_lamp_help"},
    {"z8_house", K::REACH, "house", -1, 1, 0, {}, {}, "z8_house_help"},
    {"z8_door", K::DOOR_CLOSED, "door", -1, 1, 0, "use", "E", "z8_door_help"},
    {"z8_sleep", K::SLEPT, "bed", -1, 1, 0, "use", "E", "z8_sleep_help"},
    {"z8_done", K::VOICE, {}, -1, 1, LAST},
};
constexpr TutorialStep ZONE8[] = {
    NEXT_ZONE,
    {"z9_intro", K::VOICE, "pod"},
    {"z9_why", K::VOICE, "pod"},
    {"z9_open", K::POD_OPEN, "pod", -1, 1, 0, "use", "E", "z9_open_help"},
    {"z9_load", K::POD_LOADED, "pod", -1, 1, 0, "podload", {}, "z9_load_help"},
    {"z9_done", K::VOICE, {}, -1, 1, LAST},
};
// Each step starts where the one before ends: aboard, up to the cockpit, into the seat, out of the
// seat.
constexpr TutorialStep ZONE9[] = {
    NEXT_ZONE,
    {"z10_intro", K::VOICE, "ship"},
    {"z10_enter", K::ABOARD, "ship", -1, 1, 0, "dpad_up", "W", "z10_enter_help"},
    {"z10_climb", K::COCKPIT, {}, -1, 1, 0, "jump", "Держи Пробел", "z10_climb_help"},
    {"z10_sit", K::SEATED, {}, -1, 1, 0, "use", "E", "z10_sit_help"},
    {"z10_info", K::VOICE},
    {"z10_exit", K::UNSEATED, {}, -1, 1, 0, "exit", "R", "z10_exit_help"},
    {"z10_done", K::VOICE, {}, -1, 1, LAST},
};
#undef NEXT_ZONE

// The position here is the zone number, in the same order as ZONE_NAMES. Spans let lists of
// different lengths share one array.
constexpr std::span<const TutorialStep> ZONE_STEPS[] = {ZONE0, ZONE1, ZONE2, ZONE3, ZONE4,
                                                        ZONE5, ZONE6, ZONE7, ZONE8, ZONE9};
// Compares the count alone; two lists in the wrong order would still compile.
static_assert(std::size(ZONE_STEPS) == TutorialSteps::ZONES, "one step list per zone");

constexpr ZoneKitItem KIT2[] = {{I::SHOVEL_IRON, 1}};
constexpr ZoneKitItem KIT3[] = {{Vox::TABLE, 1}, {Vox::COBBLE, 2}, {I::METAL_FRAGMENT, 1}};
constexpr ZoneKitItem KIT4[] = {{I::HOE, 1}, {I::POTATO, 1}, {I::SHOVEL_IRON, 1}};
// Iron ore is left out on purpose of the steps: z6_ore has the player mine two.
constexpr ZoneKitItem KIT5[] = {{I::SHARP_STONE, 1}, {Vox::FURNACE, 1}, {I::CHARCOAL, 1}};
constexpr ZoneKitItem KIT6[] = {{I::ELECTRIC_LAMP, 1}, {I::COPPER_WIRE, 8}};
constexpr ZoneKitItem KIT7[] = {{I::LAMP, 1}};
constexpr ZoneKitItem KIT8[] = {{I::APPLE, 6}};
// The empty entries stand for zones 0, 1 and 9 and keep the other kits at their own zone's index.
constexpr std::span<const ZoneKitItem> ZONE_KIT[] = {{}, {}, KIT2, KIT3, KIT4, KIT5, KIT6, KIT7, KIT8, {}};
static_assert(std::size(ZONE_KIT) == TutorialSteps::ZONES, "one kit per zone");

}  // namespace

std::span<const TutorialStep> TutorialSteps::steps(int zone) {
    return zone >= 0 && zone < ZONES ? ZONE_STEPS[zone] : std::span<const TutorialStep>{};
}

// An empty span can mean a zone without a kit or a number out of range; the caller cannot tell
// which.
std::span<const ZoneKitItem> TutorialSteps::kit(int zone) {
    return zone >= 0 && zone < ZONES ? ZONE_KIT[zone] : std::span<const ZoneKitItem>{};
}

// Counts every row, the NEXT_ZONE ones included: zone 0 gives 6, zone 1 gives 7, and all ten lists
// add up to 80.
int TutorialSteps::total_steps() {
    int n = 0;
    for (auto s : ZONE_STEPS) n += int(s.size());
    return n;
}
