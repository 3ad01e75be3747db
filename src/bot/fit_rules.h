#pragma once
// The fit-out's numbers that hold without a hero: which items the late
// props of a big house may need, which of them a bot asks its neighbours
// for and how many, what a supplier may spare, the give-wants put rule, the
// wants other bots publish (hostile values skipped) and the closing report.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/json_file.h"
#include "world/item_ids.h"
#include "planet/vox.h"

class FitRules {
public:
    static constexpr ItemId FIT_ITEMS[] = {
        ItemIds::IRON_INGOT, ItemIds::COPPER_INGOT, ItemIds::METAL_FRAGMENT, ItemIds::CHIP,
        ItemIds::COPPER_WIRE, ItemIds::GRASS_TUFT, Vox::BRICK,             Vox::METAL_BLOCK,
        Vox::STONE_BRICK,    Vox::IRON_ORE,        Vox::COPPER_ORE,         ItemIds::STOVE,
        Vox::CUTTER,         ItemIds::CONTROLLER,  ItemIds::BATTERY,        ItemIds::SOCKET,
        ItemIds::ELECTRIC_LAMP, ItemIds::WIND_TURBINE, ItemIds::SAFE};
    static constexpr ItemId ASK_ITEMS[] = {ItemIds::CHIP, ItemIds::IRON_INGOT, ItemIds::COPPER_INGOT,
                                           ItemIds::METAL_FRAGMENT};
    // A wanted count beyond this is not believed from another bot's record.
    static constexpr int WANT_MAX = 64;
    // Metal fragments a supplier or a giver keeps for itself.
    static constexpr int FRAG_KEEP = 2;
    // Chips a supplier keeps while its own fit-out is unfinished.
    static constexpr int CHIP_KEEP = 2;
    static constexpr int STOVE_BRICKS = 4;

    static bool fit_item(ItemId item);
    static bool ask_item(ItemId item);
    // What a late row lacking `lack` adds to the wants: a chip is asked
    // once, any other ask item twice, anything else not at all.
    static int ask_for(ItemId lack);
    // How many of a wanted item a supplier carrying `carried` may hand over.
    static int spare(ItemId item, int carried, bool own_fit_unfinished);
    // The give-wants put rule for one piece of `item`.
    struct Give {
        int carried = 0;
        bool wanted = false;     // listed in the job's wants
        bool fit_needs = false;  // the giver's own fit-out needs it
        bool arming = false;     // held for the guns
    };
    static bool give_wanted(ItemId item, const Give& g);
    // The ore a furnace turns into the metal.
    static ItemId ore_for(ItemId metal);
    // Bricks still to make: the plan's missing brick blocks less those
    // carried, 4 for each stove still to be fitted, less those queued or
    // waiting at the furnace.
    static int bricks_wanted(int plan_missing, int carried, int stoves_left, int queued, int output);
    // The "wants" record of another bot's published record: text keys of
    // ask items with whole positive counts; anything else is skipped.
    static std::map<ItemId, int> wants_of(const engine::Json& record);
    // Roles whose plans have a safe.
    static bool keeps_safe(std::string_view role);
    // The once-a-process report of a finished fit-out: `missing` holds the
    // names of the late props that do not stand.
    static std::string done_report(std::string_view role, const std::vector<std::string>& missing);
};
