// Crafting and tools: the bag as the bot counts it, holding an item or a bare
// hand, the best tool for a block, and crafting with the hero's own crafting
// under the item rules (unlocking prerequisites, making planks and sticks on
// the way, walking to a station).
#include <glm/geometric.hpp>

#include "bot/bot_crafter.h"
#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "engine/core/log.h"
#include "items/items.h"
#include "planet/vox.h"
#include "player/player.h"
#include "props/placed_prop.h"
#include "world/world.h"

namespace {

constexpr int UNLOCK_DEPTH_MAX = 3;
// How near a station stands to the one the craft walks could not reach to be that one.
constexpr double UNREACHED_SAME = 0.5;

bool any_log(ItemId item) { return item == Vox::LOG || item == Items::ANY_LOG; }
bool any_planks(ItemId item) { return item == Vox::PLANKS || item == Items::ANY_PLANKS; }

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
    return out;
}

}  // namespace

int BotCrafter::count(ItemId item) const {
    if (!_b.player()) return 0;
    const Inventory& bag = _b.player()->inv.inventory;
    int n = 0;
    if (any_log(item)) {
        for (BlockId k : Vox::ALL_LOGS) n += Contents::count(bag, k);
    } else if (any_planks(item)) {
        for (BlockId k : Vox::ALL_PLANKS) n += Contents::count(bag, k);
    } else {
        n = Contents::count(bag, item);
    }
    return n;
}

bool BotCrafter::hold(ItemId item, int slot) {
    if (!_b.player() || count(item) <= 0) return false;
    const Inventory& bag = _b.player()->inv.inventory;
    if ((any_log(item) || any_planks(item)) && Contents::count(bag, item) <= 0) {
        const auto& kinds = any_log(item) ? Vox::ALL_LOGS : Vox::ALL_PLANKS;
        for (BlockId k : kinds)
            if (Contents::count(bag, k) > 0) {
                item = k;
                break;
            }
    }
    auto on_belt = [this, item] {
        for (size_t s = 0; s < _b.player()->inv.hotbar.size(); ++s)
            if (_b.player()->inv.hotbar[s] == item) return int(s);
        return -1;
    };
    int at = on_belt();
    if (at < 0) {
        _b.player()->inv.pin_to_slot(slot, item);
        _b.player()->inv.refresh_hotbar();
        at = on_belt();
        if (at < 0) return false;
    }
    if (_b.player()->inv.selected != at) _b.player()->inv.select(at);
    return true;
}

void BotCrafter::hold_hand() {
    if (!_b.player() || _b.player()->inv.hotbar.empty()) return;
    const ItemId held = _b.player()->inv.held_item();
    if (!Items::is_tool_item(held) && !Items::is_weapon(held)) return;
    for (size_t s = 0; s < _b.player()->inv.hotbar.size(); ++s) {
        const ItemId it = _b.player()->inv.hotbar[s];
        if (it < 0 || (!Items::is_tool_item(it) && !Items::is_weapon(it))) {
            _b.player()->inv.select(int(s));
            return;
        }
    }
}

ItemId BotCrafter::tool_for(int block) const {
    if (!_b.player()) return -1;
    const std::string_view kind = Vox::block_kind(BlockId(block));
    ItemId best = -1;
    double best_speed = 0.0;
    for (const auto& [item, n] : _b.player()->inv.inventory) {
        if (n <= 0 || !Items::tool_fits(item, kind)) continue;
        const double speed = Items::tool_speed_for(item, kind);
        if (speed > best_speed) {
            best_speed = speed;
            best = item;
        }
    }
    return best;
}

int BotCrafter::tool_cobble() const {
    const Player* p = _b.player();
    if (!p) return 0;
    int left = 0;
    for (const auto& [item, n] : p->inv.inventory) {
        if (n <= 0 || !Items::tool_fits(item, "stone")) continue;
        const int full = Items::durability_of(item);
        // A tool that never wears needs no spare.
        if (full <= 0) return 0;
        left += (n - 1) * full + ToolWear::left_of(p->tool_wear, item);
    }
    if (left > TOOL_NEAR_END) return 0;
    const int k = recipe(Items::SHARP_STONE);
    if (const Recipe* row = k >= 0 ? Items::recipe(k) : nullptr)
        for (const ItemCount& in : row->inputs())
            if (in.item == Vox::COBBLE) return in.count;
    return 0;
}

int BotCrafter::recipe(ItemId item, ItemId input) const {
    // Planks from logs: the first kind of log in the bag makes its own planks.
    if (any_planks(item) && any_log(input) && _b.player() &&
        Contents::count(_b.player()->inv.inventory, Items::ANY_LOG) <= 0) {
        for (BlockId k : Vox::ALL_LOGS)
            if (Contents::count(_b.player()->inv.inventory, k) > 0) {
                input = k;
                item = Vox::planks_of(k);
                break;
            }
    }
    const auto rows = Items::recipes();
    for (size_t k = 0; k < rows.size(); ++k) {
        const Recipe& r = rows[k];
        if (r.out != item || !r.need().empty()) continue;
        if (input < 0) return int(k);
        for (const ItemCount& in : r.inputs())
            if (in.item == input) return int(k);
    }
    return -1;
}

int BotCrafter::craft_item(ItemId item) {
    if (!_b.player()) return 3;
    // Planks are made from whatever logs the bag holds.
    const int k = any_planks(item) && count(Vox::LOG) > 0 ? recipe(item, Vox::LOG) : recipe(item);
    if (k < 0) return 3;
    const std::string name(Items::name_of(item));
    if (!Items::recipe_unlocked(k, _b.player()->inv.craft_state())) {
        const int res = unlock_for(item);
        if (res != 0) {
            if (res == 3)
                _b.log_once("locked" + std::to_string(item),
                          engine::strf("ОТЧЁТ: рецепт «%s» ещё закрыт: %s", name.c_str(),
                                       joined(Items::recipe_missing(k, _b.player()->inv.craft_state())).c_str()),
                          600.0);
            return res;
        }
        if (!Items::recipe_unlocked(k, _b.player()->inv.craft_state())) return 3;
    }
    const Recipe& row = *Items::recipe(k);
    for (const ItemCount& in : row.inputs()) {
        while (count(in.item) < in.count) {
            if (any_planks(in.item) && count(Vox::LOG) > 0) {
                if (!_b.player()->inv.try_craft(recipe(Vox::PLANKS, Vox::LOG))) return 3;
                ++_b.stats["crafted"];
                continue;
            }
            if (in.item == Items::STICK) {
                // Not from the wood an unfinished house holds back while
                // another plan is built: sticks come from logs sawn beyond
                // its share, or they wait.
                const int spare = any_planks(item) ? 2 + in.count : 2;
                const BotBuilder& home = _b.builder();
                if (count(Vox::PLANKS) - home.kept_for_house(Vox::PLANKS) >= spare) {
                    if (!_b.player()->inv.try_craft(recipe(Items::STICK))) return 3;
                    ++_b.stats["crafted"];
                    continue;
                }
                if (count(Vox::LOG) - home.kept_for_house(Vox::LOG) > 0) {
                    if (!_b.player()->inv.try_craft(recipe(Vox::PLANKS, Vox::LOG))) return 3;
                    ++_b.stats["crafted"];
                    continue;
                }
            }
            if (in.item == Items::METAL_FRAGMENT && item != Items::IRON_INGOT && count(Items::IRON_INGOT) > 0) {
                const int res = craft_item(Items::METAL_FRAGMENT);
                if (res != 0) return res;
                continue;
            }
            _lack = any_planks(in.item) ? ItemId(Vox::PLANKS) : any_log(in.item) ? ItemId(Vox::LOG) : in.item;
            return 2;
        }
        // Nor from the cobble kept back for the next sharp stone.
        if (in.item == Vox::COBBLE && item != Items::SHARP_STONE && count(Vox::COBBLE) - in.count < tool_cobble()) {
            _lack = Vox::COBBLE;
            return 2;
        }
    }
    if (row.fuel > 0 && Items::fuel_available(_b.player()->inv.inventory) < row.fuel) {
        if (count(Vox::LOG) <= 0 && count(Vox::PLANKS) <= 0 && count(Items::STICK) <= 0) {
            _lack = Vox::LOG;
            return 2;
        }
    }
    if (row.station != Station::HAND && !_b.player()->inv.stations_near().has(row.station)) {
        const std::string_view st = Items::station_code(row.station);
        if (engine::Node* node = station_node(st)) {
            // Every stand by it lies in a guard's ground: it cannot be made now.
            if (_b.walker().approach_barred(static_cast<PlacedProp*>(node)->position, "craft")) return 3;
            _craft_want = item;
            _b.walker().approach(static_cast<PlacedProp*>(node)->position, "craft");
            return 1;
        }
        if (row.station == Station::TABLE && count(Vox::TABLE) <= 0) {
            const int res = craft_item(Vox::TABLE);
            return res == 0 ? 1 : res;
        }
        _b.log_once("station" + std::string(st),
                  engine::strf("ОТЧЁТ: для «%s» нужна станция «%s», её нет рядом с домом", name.c_str(),
                               std::string(st).c_str()),
                  600.0);
        return 3;
    }
    if (!_b.player()->inv.try_craft(k)) return 3;
    ++_b.stats["crafted"];
    return 0;
}

int BotCrafter::unlock_for(ItemId item) {
    const auto pre = Items::prerequisites(item);
    if (pre.empty() || _unlock_depth >= UNLOCK_DEPTH_MAX) return 3;
    for (ItemId need : pre) {
        if (_b.player()->inv.craft_state().is_crafted(need)) continue;
        ++_unlock_depth;
        const int res = craft_item(need);
        --_unlock_depth;
        if (res != 0) return res;
        _b.log(engine::strf("сделал «%s» - открылся рецепт «%s»", std::string(Items::name_of(need)).c_str(),
                          std::string(Items::name_of(item)).c_str()));
    }
    return 0;
}

void BotCrafter::more_stone_bricks(int want) {
    while (count(Vox::STONE_BRICK) < want && count(Vox::COBBLE) >= 4 + _cobble_keep &&
           craft_item(Vox::STONE_BRICK) == 0) {
    }
}

engine::Node* BotCrafter::station_node(std::string_view st) const {
    if (!_b.player()) return nullptr;
    // The house's own stations, wherever the bot stands (down in its quarry,
    // say); without a house the ones about the bot.
    return station_near(st, _b.builder().has_site() ? _b.builder().home_center() : _b.player()->position_d());
}

engine::Node* BotCrafter::station_near(std::string_view st, const glm::dvec3& centre) const {
    if (!_b.world()) return nullptr;
    int want = -1;
    if (st == "table") want = Vox::TABLE;
    else if (st == "furnace") want = Vox::FURNACE;
    else if (st == "cutter") want = Vox::CUTTER;
    else return nullptr;
    // The one the craft walks could not reach counts only when it is the only one.
    PlacedProp* best = nullptr;
    PlacedProp* unreached = nullptr;
    double best_d = STATION_RANGE;
    for (engine::Node* n : _b.world()->children()) {
        auto* prop = dynamic_cast<PlacedProp*>(n);
        if (!prop || prop->item != want) continue;
        const double d = glm::distance(prop->position, centre);
        if (d >= STATION_RANGE) continue;
        if (glm::distance(prop->position, _unreached) < UNREACHED_SAME) {
            unreached = prop;
            continue;
        }
        if (d < best_d) {
            best_d = d;
            best = prop;
        }
    }
    return best ? best : unreached;
}

void BotCrafter::do_craft() {
    _b.body().key(engine::Key::W, false);
    const ItemId item = _craft_want;
    _craft_want = -1;
    if (item >= 0) {
        const int res = craft_item(item);
        // The walk was for the cobble in the bag: all of it becomes the bricks
        // the house lacks, or every 4 bricks laid would walk here again.
        if (res == 0 && item == Vox::STONE_BRICK) {
            const auto need = _b.builder().need_counts(_b.builder().missing());
            if (const auto it = need.find(Vox::STONE_BRICK); it != need.end()) more_stone_bricks(it->second);
        }
        if (res == 0 && (item == Items::BLASTER || item == Items::RIFLE || item == Items::ENERGY_CELL_EMPTY))
            _b.log("сделал: " + std::string(Items::name_of(item)));
        // Arrived, and the station is still out of reach: the craft sent the
        // bot off on the same walk again. A station it cannot get near (a pit,
        // a wall between) would keep it walking to it for ever, deaf to
        // everything else, so the second such walk is called off.
        const bool again = res == 1 && _b.state != "craft" && _b.walker().after() == "craft";
        _craft_far = again ? _craft_far + 1 : 0;
        if (_craft_far >= CRAFT_WALKS_MOST) {
            _craft_far = 0;
            _craft_want = -1;
            // A player with the planks and cobble sets his own table down
            // where he stands. That table is the one the next craft walks
            // to, not the one no walk reached.
            const int k = recipe(item);
            if (k >= 0 && Items::recipe(k)->station == Station::TABLE) {
                if (engine::Node* far = station_node("table")) _unreached = static_cast<PlacedProp*>(far)->position;
                if (_b.builder().table_here(item)) return;
            }
            _b.log_once("craftfar", engine::strf("ОТЧЁТ: не могу подойти к станции, чтобы сделать «%s»",
                                               std::string(Items::name_of(item)).c_str()),
                      600.0);
            _b.enter("rest");
            return;
        }
    }
    if (_b.state == "craft") _b.next();
}
