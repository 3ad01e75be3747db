// What to fetch when the plan lacks blocks the bag cannot give, and the
// tool that work needs first. Every starter answers true when it started
// something (a state, a walk, a craft on the spot) and false when the
// material cannot be had now.
#include <algorithm>
#include <optional>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/furnace_guard.h"
#include "engine/core/log.h"
#include "items/contents.h"
#include "items/items.h"
#include "items/natural_pickups.h"
#include "planet/vox.h"
#include "player/player.h"
#include "props/placed_prop.h"
#include "world/world.h"

namespace {

constexpr int STONE_WANT_MAX = OreRules::STONE_LOAD;
constexpr int DIRT_AT_ONCE = 24;
constexpr int DIRT_R = 12;
// Once the ground about the house is dug out at its level, the dirt left lies
// a layer or two lower, in the floors of the pits of earlier trips.
constexpr int DIRT_BELOW = 2;
constexpr double BEACH_STONE_R = 220.0;
constexpr double BEACH_STONE_NEAR = 1.0;
// Seconds before a walk to the shore that found no beach stone is made again.
constexpr double SHORE_AGAIN = 1800.0;
// Seconds before cobble is fetched from the chest again.
constexpr double CHEST_STONE_AGAIN = 60.0;
// The same step toward the jackhammer is not taken again sooner.
constexpr double PICK_AGAIN = 60.0;
// Nor a wood search for its step that came back without wood.
constexpr double PICK_WOOD_AGAIN = 300.0;
// The stair left for the jackhammer is not left for it again sooner.
constexpr double PICK_HOME_AGAIN = 300.0;
// A furnace's cobble.
constexpr int FURNACE_COBBLE = 8;
// Planks sawn from one log.
constexpr int PLANKS_PER_LOG = 4;

// Room for the tool once made: what the recipe takes out of the bag may free
// the cell it needs.
bool fits_when_made(const Player& p, ItemId tool, int recipe) {
    Inventory bag = p.inv.bag_contents();
    if (const Recipe* row = recipe >= 0 ? Items::recipe(recipe) : nullptr)
        for (const ItemCount& in : row->inputs()) Contents::take(bag, in.item, in.count);
    return Items::room_for(bag, tool, Items::BAG_CELLS) > 0;
}

// Wood in the bag for the jackhammer's two sticks.
bool stick_wood(const BotCrafter& bag) {
    return bag.count(ItemIds::STICK) >= 2 || bag.count(Vox::PLANKS) >= 2 || bag.count(Vox::LOG) > 0;
}

}  // namespace

int BotBuilder::_gather_rank(int block) {
    switch (block) {
        case Vox::LOG:
        case Vox::PLANKS: return 0;
        case Vox::COBBLE: return 1;
        case Vox::STONE_BRICK: return 2;
        case Vox::DIRT: return 3;
        case Vox::BRICK: return 8;
        case Vox::GLASS: return 9;
        default: return 5;
    }
}

bool BotBuilder::_gather_for(const std::vector<GridCell>& missing, bool bed_first) {
    std::vector<int> kinds;
    for (const GridCell& c : missing) {
        const int b = _planned(c);
        if (!_have_block(b) && std::find(kinds.begin(), kinds.end(), b) == kinds.end()) kinds.push_back(b);
    }
    std::stable_sort(kinds.begin(), kinds.end(), [](int a, int b) { return _gather_rank(a) < _gather_rank(b); });
    // At home, what the bed's corner lacks comes first, its floor's before
    // its walls': a wood house fetched its first cobble half an hour in, and
    // every night until then was a walk to the town's bed and back.
    std::vector<int> order = bed_first ? _bed_corner_lacks() : std::vector<int>{};
    for (int b : kinds)
        if (std::find(order.begin(), order.end(), b) == order.end()) order.push_back(b);
    kinds = std::move(order);
    const std::map<int, int> need = _need_counts(missing);
    for (int b : kinds)
        if (_get_material(b, need.at(b))) return true;
    return false;
}

bool BotBuilder::_gather_more(const std::vector<GridCell>& missing) {
    const Player* p = _b.player();
    if (!p) return false;
    const std::map<int, int> need = _need_counts(missing);
    std::vector<int> kinds;
    for (const auto& [b, n] : need)
        if (_gather_rank(b) < _gather_rank(Vox::BRICK)) kinds.push_back(b);
    std::stable_sort(kinds.begin(), kinds.end(), [](int a, int b) { return _gather_rank(a) < _gather_rank(b); });
    const BotCrafter& bag = _b.crafter();
    for (int b : kinds) {
        // A log saws into planks, and stone bricks are cut from cobble: the
        // room asked for is the raw material's.
        int have = bag.count(ItemId(b));
        ItemId raw = ItemId(b);
        if (b == Vox::LOG) {
            have = _spare(Vox::LOG);
        } else if (b == Vox::PLANKS) {
            have = _spare(Vox::PLANKS) + PLANKS_PER_LOG * _spare(Vox::LOG);
            raw = Vox::LOG;
        } else if (b == Vox::COBBLE) {
            have -= _cobble_keep;
        } else if (b == Vox::STONE_BRICK) {
            raw = Vox::COBBLE;
        }
        if (have >= need.at(b) || p->inv.bag_room(raw) <= 0) continue;
        if (_get_material(b, need.at(b) - have)) return true;
    }
    return false;
}

bool BotBuilder::_get_material(int block, int n) {
    switch (block) {
        case Vox::PLANKS:
        case Vox::LOG: return _get_wood();
        case Vox::COBBLE: return _get_stone(n);
        case Vox::DIRT: return _get_dirt(n);
        case Vox::GLASS: return _get_glass(n);
        case Vox::BRICK: return _get_brick(n);
        case Vox::STONE_BRICK: {
            const int kept = _cobble_keep + _b.crafter().tool_cobble();
            if (_b.crafter().count(Vox::COBBLE) < 4 + kept) return _get_stone(std::max(n, 4) + kept);
            const int res = _b.crafter().craft_item(Vox::STONE_BRICK);
            if (res == 1) return true;
            if (res != 0) return false;
            _b.crafter().more_stone_bricks(n);
            _b.enter("idle");
            return true;
        }
        default: return false;
    }
}

bool BotBuilder::_get_wood() {
    if (_b.crafter().tool_for(Vox::LOG) < 0) {
        if (!_make_tool("wood")) {
            _b.log_once("nowoodtool", "ОТЧЁТ: нечем рубить деревья (нет острого камня или топора)", 600.0);
            return false;
        }
        if (_b.crafter().tool_for(Vox::LOG) < 0) return true;
    }
    // Wood, not apples: any tree will do.
    _tree_apple = false;
    _b.enter("seek_tree");
    return true;
}

ItemId BotBuilder::_tool_to_make(const std::string& work) const {
    ItemId tool = -1;
    if (work == "wood") {
        // The axe's sticks come from wood: a bag without any would look for
        // wood to make its only wood tool, give up, and never try the stone.
        const bool metal =
            _b.crafter().count(ItemIds::METAL_FRAGMENT) > 0 || _b.crafter().count(ItemIds::IRON_INGOT) > 0;
        const bool sticks = _b.crafter().count(ItemIds::STICK) >= 2 || _b.crafter().count(Vox::PLANKS) >= 2 ||
                            _b.crafter().count(Vox::LOG) > 0;
        if (metal && sticks) tool = ItemIds::AXE_IRON;
        else if (_b.crafter().count(Vox::COBBLE) >= 2) tool = ItemIds::SHARP_STONE;
    } else if (work == "stone") {
        if (_b.crafter().count(Vox::COBBLE) >= 2) tool = ItemIds::SHARP_STONE;
    } else if (work == "dirt") {
        // Iron while there is metal for it, else wood: the kit's two fragments
        // are two shovels, a hundred digs, and a house's quarries, fill, bricks
        // and sand take two to three times that. Without the wooden one the
        // bot could never dig soil again once they wore out.
        const bool metal =
            _b.crafter().count(ItemIds::METAL_FRAGMENT) > 0 || _b.crafter().count(ItemIds::IRON_INGOT) > 0;
        tool = metal ? ItemIds::SHOVEL_IRON : ItemIds::SHOVEL_WOOD;
    }
    return tool;
}

bool BotBuilder::_tool_made_here(const std::string& work) const {
    const ItemId tool = _tool_to_make(work);
    const Player* p = _b.player();
    if (tool < 0 || !p) return false;
    const int k = _b.crafter().recipe(tool);
    const Recipe* row = k >= 0 ? Items::recipe(k) : nullptr;
    return row && p->inv.stations_near().has(row->station);
}

bool BotBuilder::_make_tool(const std::string& work) {
    const ItemId tool = _tool_to_make(work);
    // A tool that finds no room falls to the ground the moment it is made
    // or picked up, and the errand would be run again and again for nothing:
    // with the bag full there is no tool to be had.
    const Player* p = _b.player();
    if (!p) return false;
    if (tool < 0) {
        if (work == "dirt" || p->inv.bag_room(ItemIds::SHARP_STONE) <= 0) return false;
        // Nothing to make it from: a sharp stone lies on a beach, picked up
        // by walking over it as food is; without one in sight, the shore.
        if (BeachStone* stone = _beach_stone(BEACH_STONE_R)) {
            _b.log_once("beachstone", "иду за острым камнем на пляж");
            _b.set_food_node(stone);
            _b.walker().go_to(stone->object_position(), "forage", BEACH_STONE_NEAR);
            return true;
        }
        if (_stone_from_chest()) return true;
        // One walk to the shore in a while: the goal is drawn afresh each
        // time, and a bot that found no stone there walked out and back to
        // new goals for the rest of the hour, its house standing still.
        // Stones lie there again only after a long while; until then it
        // says once why it waits and does what needs no tool.
        if (_b.now() < _shore_next) {
            _b.log_once("noshore",
                        "ОТЧЁТ: у воды острых камней не нашёл, а сделать не из чего - жду, пока попадётся "
                        "острый камень, и делаю то, что можно без инструмента",
                        SHORE_AGAIN);
            return false;
        }
        _shore_next = _b.now() + SHORE_AGAIN;
        _b.log_once("toshore", "нет ни инструмента, ни камня - иду к воде искать острые камни", 300.0);
        _b.walker().set_next_goal(_b.shore_goal());
        _b.enter("walk");
        return true;
    }
    if (!fits_when_made(*p, tool, _b.crafter().recipe(tool))) return false;
    const int res = _b.crafter().craft_item(tool);
    if (res == 0) {
        _b.log(engine::strf("сделал: %s", std::string(Items::name_of(tool)).c_str()));
        return true;
    }
    if (res == 2 && _b.crafter().lack() != ItemIds::METAL_FRAGMENT) return _lack_material();
    return res == 1;
}

bool BotBuilder::_stone_from_chest() {
    // Cobble put away in the house's chest makes the tool: fetched before
    // any walk out for a beach stone.
    const Player* p = _b.player();
    const std::optional<glm::dvec3> at = _b.own_chest();
    const PlacedProp* chest = at ? _b.chest_near(*at) : nullptr;
    if (!p || !chest || _b.now() < _chest_stone_next || p->inv.bag_room(Vox::COBBLE) <= 0) return false;
    const auto it = chest->bio.find(Vox::COBBLE);
    const int want = _b.crafter().tool_cobble() - _b.crafter().count(Vox::COBBLE);
    if (it == chest->bio.end() || want <= 0 || it->second < want) return false;
    // A job that came back without it is not walked again at once.
    _chest_stone_next = _b.now() + CHEST_STONE_AGAIN;
    _b.log("нет ни инструмента, ни камня - беру булыжник из сундука");
    _b.start_chest_job(chest->position, "take_stone");
    return true;
}

bool BotBuilder::_long_dig() const {
    const std::map<int, int> need = _need_counts(_missing());
    const auto of = [&need](int block) { return need.contains(block) ? need.at(block) : 0; };
    return PickRules::long_dig(_wants_ore(), of(Vox::COBBLE) + of(Vox::STONE_BRICK));
}

PickRules::Stock BotBuilder::_pick_stock() const {
    PickRules::Stock s;
    const BotCrafter& bag = _b.crafter();
    // Any stone tool as quick as the jackhammer will do.
    const ItemId best = bag.tool_for(Vox::STONE);
    s.has_pick =
        best >= 0 && Items::tool_speed_for(best, "stone") >= Items::tool_speed_for(ItemIds::PICK_IRON, "stone");
    s.iron.ingots = bag.count(ItemIds::IRON_INGOT);
    s.iron.ore = bag.count(Vox::IRON_ORE);
    s.copper.ingots = bag.count(ItemIds::COPPER_INGOT);
    s.copper.ore = bag.count(Vox::COPPER_ORE);
    if (const PlacedProp* f = _furnace()) {
        for (const PlacedProp::SmeltJob& j : f->smelt_jobs) {
            if (j.out == ItemIds::IRON_INGOT) s.iron.smelting += j.count;
            if (j.out == ItemIds::COPPER_INGOT) s.copper.smelting += j.count;
        }
        const auto out = [f](ItemId item) {
            const auto it = f->bio.find(item);
            return it == f->bio.end() ? 0 : it->second;
        };
        s.iron.output = out(ItemIds::IRON_INGOT);
        s.copper.output = out(ItemIds::COPPER_INGOT);
    }
    return s;
}

bool BotBuilder::_pick_step() {
    Player* p = _b.player();
    // Only from the house: the furnace and the table stand there, and a
    // trip broken off down the stair digs on with what it has (unless the
    // tool's ingots are all to hand, when the stair sends the bot up).
    if (!p || _site == NO_CELL || glm::distance(p->position_d(), _home_center()) > FAR_HOME) return false;
    const PickRules::Stock s = _pick_stock();
    // The walk up from the stair for the tool paid: a later one (this one
    // worn out) may call the bot up again.
    if (s.has_pick) _pick_home_at = -1000.0;
    // The plan's stone is counted only once the bag holds the tool's metal.
    const PickRules::Step step = PickRules::next(s, true);
    if (step == PickRules::Step::NONE || !_long_dig()) return false;
    const int furnace = _furnace() ? 2 : (_b.crafter().count(Vox::FURNACE) > 0 ? 1 : 0);
    // The wood the step wants: fuel for the load, sticks for the tool. With
    // it come into the bag the step is tried again at once, not a minute on.
    const BotCrafter& bag = _b.crafter();
    const bool wood = step == PickRules::Step::LOAD ? CraftRules::fuel_available(p->inv.inventory) >= 1 ||
                                                          bag.count(Vox::LOG) > 0
                                                    : stick_wood(bag);
    const int key = (int(step) * 3 + furnace) * 2 + (wood ? 1 : 0);
    // A wood search that brought none is not begun again for a while: far
    // from any wood it would send the bot off each minute instead of digging.
    if (key == _pick_last && _b.now() < _pick_at + (wood ? PICK_AGAIN : PICK_WOOD_AGAIN)) return false;
    _pick_last = key;
    _pick_at = _b.now();
    if (step == PickRules::Step::CRAFT) {
        if (!fits_when_made(*p, ItemIds::PICK_IRON, _b.crafter().recipe(ItemIds::PICK_IRON))) return false;
        // The sticks are wood: without any the tool waited for wood fetched
        // for something else, and the stair was cut with the sharp stone
        // meanwhile, a trip after trip. A tree is felled for them first.
        if (!wood) return _get_wood();
        const int res = _b.crafter().craft_item(ItemIds::PICK_IRON);
        if (res == 0) _b.log(engine::strf("сделал: %s", std::string(Items::name_of(ItemIds::PICK_IRON)).c_str()));
        // Made here, the dig goes on with it at once; a walk to the table is the frame's work.
        return res == 1;
    }
    if (_smelt_held()) return false;
    if (FurnaceGuard::held(*this, _b)) return false;
    const PlacedProp* f = _furnace();
    // The house's furnace is set down for the ore, well ahead of the panes it
    // is otherwise first wanted for; not before its footing and its stand
    // stand (pressed without them the placing was given up), nor without the
    // cobble to make it.
    const PlanProp* place = f ? nullptr : _prop_by_tag("furnace");
    if (!f) {
        if (!place || _props_bad.contains(place->tag) || _b.ground().solid_at(place->cell)) return false;
        if (bag.count(Vox::FURNACE) <= 0 && bag.count(Vox::COBBLE) < FURNACE_COBBLE) return false;
    }
    // Ore is loaded only with fuel for it: the furnace would refuse the job.
    // The wood for it is fetched first, as for the panes: waiting for wood
    // brought in for other work, the ore rode in the bag for many trips.
    if (step == PickRules::Step::LOAD && !wood) return _get_wood();
    if (f) {
        _b.walker().approach(f->position, "smelt");
        return true;
    }
    return _furnace_down(*place, true);
}

bool BotBuilder::_pick_calls_home() {
    Player* p = _b.player();
    if (!p || _site == NO_CELL) return false;
    // Only the last steps, the tool from the ingots in the bag or those
    // waiting in the furnace: ore still smelting would be a wait, not a walk.
    const PickRules::Stock stock = _pick_stock();
    if (stock.has_pick) {
        _pick_home_at = -1000.0;
        return false;
    }
    const PickRules::Step step = PickRules::next(stock, true);
    if (step != PickRules::Step::CRAFT && step != PickRules::Step::TAKE) return false;
    // Without wood for the sticks the tool is not made at the house either:
    // the walk up would end in a search for a tree, or in the stair again.
    if (!stick_wood(_b.crafter())) return false;
    if (!_long_dig()) return false;
    // The rest of the trip cut with the sharp stone takes some four times the
    // jackhammer's blows: with less than a long dig's stone of it left the
    // walk up and back would cost more than it wins.
    const int left = std::max(_stone_want, _plan_stone_wanted()) - _b.crafter().count(Vox::COBBLE);
    if (left < PickRules::WORTH || _b.now() < _pick_home_at + PICK_HOME_AGAIN) return false;
    _pick_home_at = _b.now();
    return true;
}

BeachStone* BotBuilder::_beach_stone(double r) const {
    World* w = _b.world();
    Player* p = _b.player();
    if (!w || !p) return nullptr;
    const glm::dvec3 me = p->position_d();
    BeachStone* best = nullptr;
    double best_d = r;
    for (engine::Node* n : w->children()) {
        auto* stone = dynamic_cast<BeachStone*>(n);
        if (!stone || stone->picked() || n->is_queued_for_deletion()) continue;
        const glm::dvec3 at = stone->object_position();
        const double d = glm::distance(at, me);
        if (d >= best_d) continue;
        const bool ignored = std::any_of(_b.ignored_food().begin(), _b.ignored_food().end(),
                                         [n](const engine::NodeRef& i) { return i.get() == n; });
        if (ignored || BotRadiation::in_hot(at, _b.hot_zones())) continue;
        best_d = d;
        best = stone;
    }
    return best;
}

bool BotBuilder::_get_stone(int n) {
    // No more than the bag has room for: cobble dug beyond it falls to the ground.
    const int cobble = _b.crafter().count(Vox::COBBLE);
    const int carry = _b.player() ? cobble + _b.player()->inv.bag_room(Vox::COBBLE) : STONE_WANT_MAX;
    _stone_want = std::min({std::max(_stone_want, cobble + std::max(n, 1)), STONE_WANT_MAX, carry});
    if (_b.crafter().tool_for(Vox::COBBLE) < 0) {
        if (!_make_tool("stone")) {
            _b.log_once("nostonetool", "ОТЧЁТ: нечем добывать камень (нужен острый камень)", 600.0);
            return false;
        }
        if (_b.crafter().tool_for(Vox::COBBLE) < 0) return true;
    }
    if (_b.crafter().tool_for(Vox::DIRT) < 0) {
        const int serial = _b.serial();
        if (_make_tool("dirt") && _b.crafter().tool_for(Vox::DIRT) < 0 && _b.serial() != serial) return true;
    }
    if (_pick_step()) return true;
    if (!_quarry || _quarry->done) {
        const std::map<int, int> need = _need_counts(_missing());
        const auto of = [&need](int block) { return need.contains(block) ? need.at(block) : 0; };
        if (!_quarry_new(OreRules::deep_quarry(_b.options().role, of(Vox::COBBLE) + of(Vox::STONE_BRICK)))) {
            _b.log_once("noquarry", "ОТЧЁТ: негде копать карьер у дома", 600.0);
            return false;
        }
    }
    _b.enter("quarry");
    return true;
}

bool BotBuilder::_get_dirt(int n) {
    if (_b.crafter().tool_for(Vox::DIRT) < 0) {
        if (!_make_tool("dirt")) {
            _b.log_once("nodirttool", "ОТЧЁТ: нечем копать землю (нужна лопата)", 600.0);
            return false;
        }
        if (_b.crafter().tool_for(Vox::DIRT) < 0) return true;
    }
    const auto is_dirt = [](int b) { return b == Vox::GRASS || b == Vox::DIRT; };
    auto cells = _surface_cells(is_dirt, DIRT_R, std::min(n, DIRT_AT_ONCE));
    if (cells.empty()) cells = _surface_cells(is_dirt, DIRT_R, std::min(n, DIRT_AT_ONCE), DIRT_BELOW);
    // Only a search about the house speaks for the ground of its fill.
    const Player* p = _b.player();
    if (p && _site != NO_CELL && glm::distance(p->position_d(), _home_center()) <= FAR_HOME) _no_dirt = cells.empty();
    if (cells.empty()) return false;
    _start_dig(cells, "");
    return true;
}

std::vector<GridCell> BotBuilder::_surface_cells(const std::function<bool(int)>& test, int r, int n, int below,
                                                 const GridCell& from) const {
    std::vector<GridCell> out;
    const GridCell st = from == NO_CELL ? _b.ground().stand_now() : from;
    if (st == NO_CELL) return out;
    std::set<std::pair<int, int>> taken;
    if (_site != NO_CELL)
        for (const auto& [a, b] : BotPlans::ground_cells(_b.options().role))
            for (int di = -1; di <= 1; ++di)
                for (int dj = -1; dj <= 1; ++dj) taken.insert({_site.i + a + di, _site.j + b + dj});
    const int lowest = (_site != NO_CELL && _site.face == st.face ? _site.y - 1 : st.y - 1) - below;
    // Down to the house's ground at least: from the stair or a scaffold the
    // ground round the house lies more than three layers below the feet,
    // and a search that saw none of it found no dirt by a grassy site.
    const int bottom = std::min(st.y - 3, lowest);
    auto column = [&](int i, int j) {
        // Dirt by a guarded wreck is dug from outside its ground or not at all:
        // the walk there was refused, the bot rested and picked it again.
        if (taken.contains({i, j}) || _protected({st.face, i, j, st.y}) || _walk_refused({st.face, i, j, st.y})) return;
        for (int y = st.y + 3; y >= bottom; --y) {
            const GridCell c{st.face, i, j, y};
            const int id = _b.ground().block_at(c);
            if (id == Vox::AIR || id == Vox::WATER) continue;
            const bool open = _b.ground().block_at({c.face, i, j, y + 1}) == Vox::AIR;
            // Nor is a cell the world refuses every dig taken (the landing
            // square, a neighbour's claim): the dig gave each up at once, and
            // a far trip sent to such ground ended in a moment, call by call,
            // with the dirt outside it never walked to.
            if (y >= lowest && test(id) && open && !_dig_bad.contains(c) && !_dig_waits(c) && !_digs_refused(c))
                out.push_back(c);
            return;
        }
    };
    for (int rr = 2; rr <= r && int(out.size()) < n; ++rr)
        for (int di = -rr; di <= rr && int(out.size()) < n; ++di) {
            if (di == -rr || di == rr) {
                for (int dj = -rr; dj <= rr && int(out.size()) < n; ++dj) column(st.i + di, st.j + dj);
            } else {
                column(st.i + di, st.j - rr);
                if (int(out.size()) < n) column(st.i + di, st.j + rr);
            }
        }
    if (int(out.size()) > n) out.resize(size_t(n));
    return out;
}
