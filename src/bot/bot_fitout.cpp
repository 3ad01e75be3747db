// The fit-out of a big house, online: once every block stands, the bot
// makes and sets the house's late props (stove, cutter, controller,
// battery, socket, lamps and their wire, wind turbines, a safe), smelting
// metal and bricks for them, and publishes what it cannot make itself as
// its wants. Miners and raiders read those wants and carry what they can
// spare to the neighbour's chest.
#include <algorithm>

#include <glm/geometric.hpp>

#include "bot/bot_fitout.h"
#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/furnace_guard.h"
#include "bot/fit_rules.h"
#include "engine/core/log.h"
#include "items/craft_rules.h"
#include "items/items.h"
#include "planet/vox.h"
#include "player/player.h"
#include "props/placed_prop.h"
#include "world/world.h"

namespace {

constexpr double FIT_ASK_EVERY = 180.0;
constexpr double FIT_ASK_SAY = 600.0;
constexpr double ORE_HUNT = 600.0;
constexpr double SUPPLY_EVERY = 120.0;
constexpr double SUPPLY_FRESH = 600.0;
constexpr double SUPPLY_FAR = 600.0;
constexpr int BRICK_DIRT = 4;

std::string item_name(ItemId item) { return std::string(Items::name_of(item)); }

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace

// The builder must be working on the home's own plan: an empty missing list for a plan at another
// site says nothing about the house.
bool BotFitout::home_complete() const {
    const BotBuilder& b = _b.builder();
    return b.has_site() && b.plan().site == b.home().site && b.missing().empty();
}

// Empty also for a small or unfinished house, so an empty list alone does not mean the house is
// fitted out. The pointers reach into the home plan's props and hold only while that list is
// unchanged. A prop given up as failed is left out.
std::vector<const PlanProp*> BotFitout::fitout_left() const {
    std::vector<const PlanProp*> out;
    const BotBuilder& b = _b.builder();
    if (!b.home().big || !home_complete()) return out;
    for (const PlanProp& row : b.home().props)
        if (row.late && !b.prop_failed(row.tag) && !b.prop_at(row.cell, row.item)) out.push_back(&row);
    return out;
}

bool BotFitout::fitout_needs(ItemId item) const {
    return FitRules::fit_item(item) && _b.job == "role" && !fitout_left().empty();
}

bool BotFitout::metal_wanted() const {
    return _b.wants().contains(ItemIds::IRON_INGOT) || _b.wants().contains(ItemIds::COPPER_INGOT);
}

bool BotFitout::ore_hunt() const { return _b.job == "role" && _b.now() < _ore_until; }

// True means the bot has something to do for the metal: a walk to the furnace, a tool being made
// or the quarry. False leaves the caller free to try something else.
bool BotFitout::get_metal(ItemId item) {
    const ItemId ore = FitRules::ore_for(item);
    PlacedProp* furnace = _b.builder().furnace();
    // Set before any check, so the errand is renewed even when the call ends in false.
    _metal_errand_until = _b.now() + ORE_HUNT;
    if (furnace && FurnaceGuard::held(_b.builder(), _b)) return false;
    if (furnace && (_b.crafter().count(ore) > 0 || !furnace->bio.empty())) {
        _b.walker().approach(furnace->position, "smelt");
        return true;
    }
    if (!furnace) return false;
    if (_b.crafter().tool_for(Vox::STONE) < 0 && !_b.builder().make_tool("stone")) return false;
    // make_tool reported success but there is no tool for stone yet: the bot stays on that, and
    // the quarry waits for a later call.
    if (_b.crafter().tool_for(Vox::STONE) < 0) return true;
    // Tested before _ore_until is renewed below, so a hunt under way is not announced again.
    if (!ore_hunt())
        _b.log(engine::strf("на обустройство дома нужен металл (%s) - иду в шахту за рудой", item_name(item).c_str()));
    _ore_until = _b.now() + ORE_HUNT;
    if (!_b.builder().quarry_open() && !_b.builder().quarry_new(true)) return false;
    _b.enter("quarry");
    return true;
}

// Demand has two sides, the bricks in the missing blocks and the stoves still to be made. The rule
// weighs them with the bricks in the bag, those in smelting jobs and those lying finished in the
// furnaces.
int BotFitout::brick_wanted() const {
    const BotBuilder& b = _b.builder();
    const std::map<int, int> need = b.need_counts(b.missing());
    const int plan = need.contains(Vox::BRICK) ? need.at(Vox::BRICK) : 0;
    int stoves = 0;
    for (const PlanProp* row : fitout_left()) stoves += row->item == ItemIds::STOVE;
    int queued = 0, output = 0;
    for (const PlacedProp* f : b.brick_furnaces()) {
        for (const PlacedProp::SmeltJob& j : f->smelt_jobs) queued += j.out == Vox::BRICK ? j.count : 0;
        if (const auto it = f->bio.find(Vox::BRICK); it != f->bio.end()) output += it->second;
    }
    return FitRules::bricks_wanted(plan, _b.crafter().count(Vox::BRICK), stoves, queued, output);
}

bool BotFitout::get_brick(int n) {
    BotBuilder& b = _b.builder();
    if (b.smelt_held()) return false;
    // The house's builder sets its furnace down first.
    PlacedProp* furnace = b.furnace();
    if (!furnace || FurnaceGuard::held(b, _b)) return false;
    // Out at a far trip's patch the load is dug full first: the bricks
    // done at home wait for it.
    if (b.dirt_more()) return true;
    const std::vector<PlacedProp*> furnaces = b.brick_furnaces();
    for (PlacedProp* f : furnaces)
        if (!f->bio.empty()) {
            _b.walker().approach(f->position, "smelt");
            return true;
        }
    // No more bricks need to be started: the bot waits by a furnace that still has a brick job
    // queued, and with no such job there is nothing to do here.
    if (brick_wanted() <= 0) {
        for (PlacedProp* f : furnaces)
            for (const PlacedProp::SmeltJob& j : f->smelt_jobs)
                if (j.out == Vox::BRICK) return b.wait_furnace(f, Vox::BRICK);
        return false;
    }
    // The dirt of the next load first: a full furnace's minutes went to a
    // rest by it, and the dirt walk came after.
    if (_b.crafter().count(Vox::DIRT) < BRICK_DIRT) return b.get_dirt(std::max(n, 8), true);
    // The furnace with the shortest queue takes the load. One with eight
    // jobs refuses a ninth: walking up to load it would only be chosen
    // again on the next frame, so with every one full the bot waits or goes on.
    PlacedProp* room = nullptr;
    for (PlacedProp* f : furnaces)
        if (int(f->smelt_jobs.size()) < PlacedProp::SMELT_QUEUE_MAX &&
            (!room || f->smelt_jobs.size() < room->smelt_jobs.size()))
            room = f;
    if (!room) return b.wait_furnace(furnace, Vox::BRICK);
    if (CraftRules::fuel_available(_b.player()->inv.inventory) < 2) return b.get_wood();
    _b.walker().approach(room->position, "smelt");
    return true;
}

std::optional<glm::dvec3> BotFitout::home_chest() const {
    if (const auto* c = static_cast<const PlacedProp*>(_b.builder().prop_node("chest"))) return c->position;
    return _b.own_chest();
}

bool BotFitout::fitout_step() {
    if (!_b.online() || !_b.player() || _b.job != "role" || _b.now() < _fit_next) return false;
    const std::vector<const PlanProp*> left = fitout_left();
    if (left.empty()) {
        if (!home_complete() || _fit_said || !_b.builder().home().big) return false;
        _fit_said = true;
        _b.set_wants({});
        std::vector<std::string> missing;
        // With nothing left to fit, a late prop that is not standing can only be one given up as
        // failed. The report names each item once, so two failed lamps of one kind give one entry.
        for (const PlanProp& row : _b.builder().home().props) {
            if (!row.late || _b.builder().prop_at(row.cell, row.item)) continue;
            const std::string name = item_name(row.item);
            if (std::find(missing.begin(), missing.end(), name) == missing.end()) missing.push_back(name);
        }
        _b.log(FitRules::done_report(_b.options().role, missing));
        _b.publish();
        return false;
    }
    // Asked-for items already in the house's chest are taken before anything is crafted, so the
    // pass below does not ask again for what lies there.
    if (const auto* chest = static_cast<const PlacedProp*>(_b.builder().prop_node("chest")))
        for (ItemId item : FitRules::ASK_ITEMS)
            if (const auto it = chest->bio.find(item); it != chest->bio.end() && it->second > 0) {
                _b.start_chest_job(chest->position, "take_fit");
                return true;
            }
    std::map<ItemId, int> wants;
    // Rows are tried in plan order, and the first that gives the bot something to do ends the step
    // without moving _fit_next, so the next call may carry on at once. Only a pass with no such
    // row sets the pause.
    for (const PlanProp* row : left) {
        if (_b.builder().held_back(row->cell)) continue;
        if (_b.crafter().count(row->item) > 0) {
            _b.log(engine::strf("ставлю в дом: %s", item_name(row->item).c_str()));
            _b.builder().start_prop(row);
            return true;
        }
        const int serial = _b.serial();
        // Result 0 is a finished item, 1 ends the step as handled, 2 means something is lacking
        // and lack() names it; any other result passes the row by.
        const int res = _b.crafter().craft_item(row->item);
        if (res == 0) {
            _b.log(engine::strf("сделал для дома: %s", item_name(row->item).c_str()));
            _b.enter("idle");
            return true;
        }
        if (res == 1) return true;
        if (res != 2) continue;
        const ItemId lack = _b.crafter().lack();
        // Asks add up over the rows: two props short of the same item at 2 each put 4 in the
        // wants. An item whose ask is 0 is not asked for.
        if (const int ask = FitRules::ask_for(lack); ask > 0) wants[lack] += ask;
        if (lack == ItemIds::CHIP) continue;
        // The serial was read before crafting: a true from lack_material with the number unchanged
        // does not count, and the next row gets its turn.
        if (_b.builder().lack_material() && _b.serial() != serial) {
            _b.set_wants(wants);
            return true;
        }
    }
    _b.set_wants(wants);
    _b.publish();
    _fit_next = _b.now() + FIT_ASK_EVERY;
    if (!wants.empty()) {
        std::vector<std::string> names;
        for (const auto& [item, n] : wants) names.push_back(item_name(item));
        _b.log_once("fit_wants",
                  engine::strf("ОТЧЁТ: на обустройство дома не хватает: %s - прошу у соседей", joined(names).c_str()),
                  FIT_ASK_SAY);
    }
    return false;
}

bool BotFitout::supply_step() {
    if (!_b.online() || !_b.player() || _b.job != "role" || (_b.options().role != "miner" && _b.options().role != "raider") || _b.now() < _supply_t)
        return false;
    // Set before the search, so a round that finds nobody to supply also waits out the full pause.
    _supply_t = _b.now() + SUPPLY_EVERY;
    const bool own_unfinished = !fitout_left().empty();
    const glm::dvec3 me = _b.player()->position_d();
    std::optional<glm::dvec3> best;
    std::map<ItemId, int> best_give;
    std::string best_name;
    double best_d = SUPPLY_FAR;
    for (const engine::Json& r : _b.board().fresh(_b.options().bot_name, _b.server_key(), _b.planet_index(), SUPPLY_FRESH)) {
        const auto chest = r.contains("chest") ? BotShared::to_v3(r["chest"]) : std::nullopt;
        if (!chest) continue;
        const double d = glm::distance(*chest, me);
        if (d >= best_d) continue;
        std::map<ItemId, int> give;
        // The gift is capped by both sides: 5 to spare against a want of 3 gives 3, and 2 to spare
        // gives 2.
        for (const auto& [item, want] : FitRules::wants_of(r))
            if (const int spare = FitRules::spare(item, _b.crafter().count(item), own_unfinished); spare > 0)
                give[item] = std::min(spare, want);
        // The nearest chest wins, but only among those the bot can spare something for: a nearer
        // one with nothing to give does not displace the choice.
        if (give.empty()) continue;
        best_d = d;
        best = chest;
        best_give = std::move(give);
        best_name = r.contains("name") && r["name"].is_string() ? r["name"].get<std::string>() : std::string("?");
    }
    if (!best) return false;
    _b.log(engine::strf("несу %s на обустройство дома: %d вид(а)", best_name.c_str(), int(best_give.size())));
    _b.start_chest_job(*best, "give_wants", std::move(best_give));
    return true;
}
