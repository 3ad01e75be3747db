/*
 * Decides whether a recipe can be made from an inventory, takes its cost and adds its output.
 * Recipes are addressed by their index in RecipeTable, and an index without a row makes the checks
 * fail and the lookups return an empty or default value. Both paying entry points go through
 * pay(), which repeats the full can_craft() check before it removes anything, so a refused craft
 * leaves the inventory as it was. The check and the payment build the same input_plan(), so fuel
 * is judged against exactly what the ingredients leave behind.
 */
#include "items/craft_rules.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "engine/core/log.h"
#include "items/food_rules.h"
#include "items/item_catalogue.h"
#include "items/recipe_table.h"
#include "items/tech_tree.h"

namespace {

using I = ItemIds;

// Points one piece of the item gives when burned, 0 for an item that is not a fuel.
int fuel_points(ItemId item) {
    for (const FuelRow& f : RecipeTable::fuels())
        if (f.item == item) return f.points;
    return 0;
}

// The order a group's members are paid from: mushrooms and fish cheapest
// food first, planks and logs in member order.
std::vector<ItemId> take_order(ItemId group) {
    const auto members = ItemCatalogue::group_of(group);
    if (group == I::ANY_MUSHROOM || group == I::ANY_FISH) return FoodRules::by_food_value(members);
    return {members.begin(), members.end()};
}

int planned(const std::vector<ItemCount>& plan, ItemId item) {
    for (const ItemCount& p : plan)
        if (p.item == item) return p.count;
    return 0;
}

void add_to_plan(std::vector<ItemCount>& plan, ItemId item, int n) {
    for (ItemCount& p : plan)
        if (p.item == item) {
            p.count += n;
            return;
        }
    plan.push_back({item, n});
}

// What paying the row's inputs takes from inv, item by item, without
// touching inv. Assumes the counts were checked.
std::vector<ItemCount> input_plan(const Inventory& inv, const Recipe& r) {
    std::vector<ItemCount> plan;
    for (const ItemCount& input : r.inputs()) {
        if (!ItemCatalogue::is_group(input.item)) {
            add_to_plan(plan, input.item, input.count);
            continue;
        }
        // A group may be paid from several members: with 4 wanted and members holding 3 and 5, the
        // plan takes 3 of the first and 1 of the second.
        int wanted = input.count;
        for (ItemId m : take_order(input.item)) {
            if (wanted <= 0) break;
            // Pieces promised to an earlier input are not spare. Holding 3 with 2 already planned
            // leaves 1, so the same piece is not counted twice.
            const int spare = Contents::count(inv, m) - planned(plan, m);
            const int n = std::min(spare, wanted);
            if (n > 0) {
                add_to_plan(plan, m, n);
                wanted -= n;
            }
        }
    }
    return plan;
}

// The row's inputs are present (groups count their members).
bool inputs_present(const Inventory& inv, const Recipe& r) {
    for (const ItemCount& input : r.inputs())
        if (ItemCatalogue::count_in(inv, input.item) < input.count) return false;
    return true;
}

// The check also guarantees that the row exists, which the dereference below relies on. Creative
// passes the check and pays nothing.
bool pay(Inventory& inv, int index, const Stations& stations, const CraftState& state) {
    if (!CraftRules::can_craft(inv, index, stations, state)) return false;
    if (state.creative) return true;
    const Recipe& r = *RecipeTable::recipe(index);
    // Ingredients go before fuel, because can_craft() counted only the fuel left after them.
    // Burning first could use up a piece the recipe needs as an ingredient.
    for (const ItemCount& p : input_plan(inv, r)) Contents::take(inv, p.item, p.count);
    if (r.fuel > 0) CraftRules::burn_fuel(inv, r.fuel);
    return true;
}

}  // namespace

bool CraftRules::station_ok(int index, const Stations& stations) {
    const Recipe* r = RecipeTable::recipe(index);
    return r && stations.has(r->station);
}

std::string_view CraftRules::station_name(int index) {
    const Recipe* r = RecipeTable::recipe(index);
    return r ? RecipeTable::station_word(r->station) : std::string_view{};
}

bool CraftRules::is_smelt(int index) {
    const Recipe* r = RecipeTable::recipe(index);
    return r && (r->station == Station::FURNACE || r->station == Station::STOVE || r->station == Station::CUTTER);
}

double CraftRules::smelt_time(int index) {
    const Recipe* r = RecipeTable::recipe(index);
    return r ? RecipeTable::job_seconds(r->out) : RecipeTable::DEFAULT_JOB_SECONDS;
}

int CraftRules::fuel_available(const Inventory& inv) {
    int64_t sum = 0;
    // Summed in 64 bits, since a large stack times its points could overflow an int; the result is
    // capped at INT_MAX.
    for (const FuelRow& f : RecipeTable::fuels()) sum += int64_t(Contents::count(inv, f.item)) * f.points;
    return sum > INT_MAX ? INT_MAX : int(sum);
}

// Burns whole pieces in fuel table order, and points beyond the need are lost. With 5 needed and a
// fuel worth 4, two pieces go and 3 points are wasted. Too little fuel burns nothing.
bool CraftRules::burn_fuel(Inventory& inv, int need) {
    if (fuel_available(inv) < need) return false;
    int owed = need;
    for (const FuelRow& f : RecipeTable::fuels()) {
        while (owed > 0 && Contents::take(inv, f.item, 1) == 1) owed -= f.points;
        if (owed <= 0) break;
    }
    return true;
}

bool CraftRules::can_craft(const Inventory& inv, int index, const Stations& stations, const CraftState& state) {
    const Recipe* r = RecipeTable::recipe(index);
    if (!r || !stations.has(r->station)) return false;
    if (!TechTree::recipe_unlocked(index, state)) return false;
    if (state.creative) return true;
    if (!inputs_present(inv, *r)) return false;
    if (r->fuel > 0) {
        int64_t fuel_left = fuel_available(inv);
        // An ingredient that is also a fuel cannot serve twice. With 10 points held and two
        // 4-point pieces planned as ingredients, 2 remain, so a recipe needing 3 is refused.
        for (const ItemCount& p : input_plan(inv, *r)) fuel_left -= int64_t(fuel_points(p.item)) * p.count;
        if (fuel_left < r->fuel) return false;
    }
    return true;
}

// Pays the cost only; unlike craft(), it neither adds the output nor marks it crafted.
bool CraftRules::take_inputs(Inventory& inv, int index, const Stations& stations, const CraftState& state) {
    return pay(inv, index, stations, state);
}

bool CraftRules::craft(Inventory& inv, int index, const Stations& stations, CraftState& state) {
    if (!pay(inv, index, stations, state)) return false;
    const Recipe& r = *RecipeTable::recipe(index);
    Contents::add(inv, r.out, r.count);
    state.mark_crafted(r.out);
    return true;
}

std::string CraftRules::inputs_text(int index) {
    const Recipe* r = RecipeTable::recipe(index);
    if (!r) return {};
    std::string out;
    for (const ItemCount& input : r->inputs()) {
        if (!out.empty()) out += ", ";
        out += engine::strf("%s x%d", std::string(ItemCatalogue::name_of(input.item)).c_str(), input.count);
    }
    // The number here is fuel points, not pieces, so one strong fuel may cover it.
    if (r->fuel > 0) out += engine::strf(", дрова x%d", r->fuel);
    return out;
}
