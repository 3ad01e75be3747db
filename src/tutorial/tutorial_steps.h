#pragma once
// The course as data: for each of the ten zones the ordered steps the player
// works through (the line said, the test that ends the step, what the drone
// and the overlay point at), the kit each zone hands out, the hunger set for
// the food lesson and the praise lines.
#include <array>
#include <span>
#include <string_view>
#include <utility>

#include "world/item_ids.h"

// The test that ends a step; tutorial_check.cpp holds each one's rule.
enum class CompletionKind {
    VOICE, LOOK, REACH, REACH_RUN, CLIMB, DIG, BUILD, HAVE, HOLD, MAKE, PLACED, PANEL, PANEL_CLOSED, EAT, TILL,
    PLANTED, RIPE, LAMP_ON, LAMP_PLACED, DOOR_CLOSED, SLEPT, ABOARD, COCKPIT, SEATED, UNSEATED, POD_OPEN,
    POD_LOADED, SMELTING, SMELTED, COUNT
};
inline constexpr std::string_view COMPLETION_KIND_NAMES[] = {
    "voice", "look", "reach", "reach_run", "climb", "dig", "build", "have", "hold", "make", "placed", "panel",
    "panel_closed", "eat", "till", "planted", "ripe", "lamp_on", "lamp_placed", "door_closed", "slept", "aboard",
    "cockpit", "seated", "unseated", "pod_open", "pod_loaded", "smelting", "smelted",
};
static_assert(std::size(COMPLETION_KIND_NAMES) == size_t(CompletionKind::COUNT), "one name per kind, in enum order");

enum StepFlag : unsigned { SIDE = 1, LAST = 2, SKIP_NEAR = 4, NIGHT = 8, REFILL = 16 };

struct TutorialStep {
    std::string_view say;
    CompletionKind done;
    std::string_view at = {};    // zone point the drone flies to and the arrow marks
    int item = -1;
    int n = 1;
    unsigned flags = 0;
    std::string_view hl = {};    // what the overlay rings
    std::string_view key = {};   // keycap on keyboard and mouse; "#slot": the item's belt slot
    std::string_view help = {};  // said once the step is 20 s old
    std::string_view as = {};    // point a `placed` test records ("table" when empty)

    bool has(StepFlag f) const { return (flags & f) != 0; }
};

struct ZoneKitItem {
    int item;
    int count;
};

class TutorialSteps {
public:
    static constexpr int ZONES = 10;
    static constexpr double REACH = 1.9;
    static constexpr double SMELT_FAST = 5.0;
    static constexpr double POTATO_FAST = 12.0;
    static constexpr double FOOD_ZONE_HUNGER = 12.0;
    static constexpr int FOOD_ZONE = 4;
    static constexpr std::array<std::string_view, 6> PRAISE{"praise_1", "praise_2", "praise_3",
                                                            "praise_4", "praise_5", "praise_6"};
    static constexpr std::array<std::string_view, ZONES> ZONE_NAMES{
        "Ходьба", "Прыжки", "Блоки", "Верстак", "Еда", "Печь", "Электричество", "Ночь", "Капсула", "Ракета"};

    // The steps of a zone; empty outside 0..9.
    static std::span<const TutorialStep> steps(int zone);
    static std::span<const ZoneKitItem> kit(int zone);
    // The hunger a zone lowers the player to at most, or a negative value.
    static double hunger(int zone) { return zone == FOOD_ZONE ? FOOD_ZONE_HUNGER : -1.0; }
    static int total_steps();
};
