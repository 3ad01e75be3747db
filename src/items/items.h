#pragma once
// Items: the one name by which the game asks the item rules. Every rule class
// of this folder holds constant tables and pure functions only; this gathers
// them, so callers write Items::name_of, Items::STICK, Items::can_craft.
//
// Two kinds of state live outside: the tech tree's progress (CraftState,
// owned by the game) and the sprite cache (ItemSprites, owned by whoever draws).
#include "items/cookware.h"
#include "items/craft_rules.h"
#include "items/food_rules.h"
#include "items/gear_rules.h"
#include "items/item_catalogue.h"
#include "world/item_ids.h"
#include "items/item_values.h"
#include "items/power_ratings.h"
#include "items/recipe_table.h"
#include "items/saber_tint.h"
#include "items/ship_stages.h"
#include "items/tech_tree.h"
#include "items/tool_rules.h"

class Items final : public ItemIds,
                    public ItemCatalogue,
                    public ToolRules,
                    public RecipeTable,
                    public CraftRules,
                    public TechTree,
                    public FoodRules,
                    public Cookware,
                    public GearRules,
                    public ItemValues,
                    public ShipStages,
                    public PowerRatings,
                    public SaberTint {
public:
    Items() = delete;
};
