// Chests: the bot stands at a chest, opens it with the hero's own use so
// the container window shows it, and moves one piece at a time with the
// window's own operations, by the mode of its chest job.
#include <algorithm>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_food.h"
#include "bot/bot_pager.h"
#include "bot/bot_store.h"
#include "bot/fit_rules.h"
#include "bot/rocket_rules.h"
#include "engine/core/log.h"
#include "items/items.h"
#include "player/hero_hands.h"
#include "player/player.h"
#include "props/placed_prop.h"
#include "ui/hud.h"
#include "world/world.h"

namespace {

// Greatest distance at which the bot works a chest; beyond it _do_chest() gives the job up.
constexpr double CHEST_NEAR = 3.0;
// Tolerance between a remembered chest position and the prop really standing there.
constexpr double CHEST_FOUND = 1.2;
constexpr double OPEN_WAIT = 6.0;
constexpr int BAG_FULL_CELLS = 30;
constexpr int FOOD_ENOUGH = 12;

}  // namespace

// Returns the first chest within the tolerance, in the order of the world's children, not the
// closest one. Null means that no such chest is present in the world now, which callers must allow
// for.
PlacedProp* Bot::chest_near(const glm::dvec3& pos) const {
    if (!_world) return nullptr;
    for (engine::Node* n : _world->children()) {
        auto* prop = dynamic_cast<PlacedProp*>(n);
        if (prop && prop->item == Items::CHEST && !n->is_queued_for_deletion() &&
            glm::distance(prop->position, pos) <= CHEST_FOUND)
            return prop;
    }
    return nullptr;
}

int Bot::_food_points() const {
    if (!_p) return 0;
    double sum = 0.0;
    // Read once before the loop, as it applies to the potato row alone. With 10 potatoes and 6
    // kept for seed, 4 count as food; with 5 potatoes the difference is held at 0.
    const int seed = _seed_keep();
    for (const auto& [item, n] : _p->inv.inventory) {
        // Only the food of an ordinary meal is a stock (raw meat and raw wild
        // mushrooms wait for real hunger).
        if (n <= 0 || !BotFood::meal(item)) continue;
        // Seed potatoes are no meal while the beds wait for them.
        const int count = item == Items::POTATO ? std::max(n - seed, 0) : n;
        sum += Items::food_value(item) * count;
    }
    // Fractions are dropped after summing, not per item, so small food values still add up.
    return int(sum);
}

// Counts pieces rather than food value, and unlike _food_points() it includes raw food and seed
// potatoes.
int Bot::_food_pieces() const {
    if (!_p) return 0;
    int n = 0;
    for (const auto& [item, count] : _p->inv.inventory)
        if (count > 0 && Items::is_food(item)) n += count;
    return n;
}

int Bot::_food_keep() const { return BotStore::food_keep(_o.role); }

bool Bot::gun_needs(ItemId item) const {
    // The chain of the cells and wafers is always kept; the blaster's own
    // inputs wait for the house's socket.
    for (ItemId k : {Items::ENERGY_CELL, Items::ENERGY_CELL_EMPTY, Items::CHARCOAL, Items::SILICON,
                     Items::SILICON_WAFER})
        if (k == item) return true;
    return false;
}

// Decides whether one more piece of an item may leave the bag under the given chest mode. It is
// asked again before each piece is moved, so limits based on the carried count take effect during
// the job.
bool Bot::_should_store(ItemId item, const std::string& mode) const {
    // Tested before the modes, so the pager stays in the bag whatever the job is.
    if (_pager && item == BotPager::pager_id()) return false;
    if (mode == "give_rocket") {
        // Two fragments stay with the bot: from 5 it hands over 3, then the count is 2 and the
        // test fails. A raider skips this limit and falls through to the general rocket test.
        if (item == Items::METAL_FRAGMENT && _o.role != "raider") return _crafter.count(item) > 2;
        return RocketRules::rocket_item(item);
    }
    if (mode == "give_wants") {
        FitRules::Give g;
        g.carried = _crafter.count(item);
        g.wanted = _chest_job.wants.contains(item);
        g.fit_needs = _fitout.fitout_needs(item);
        g.arming = gun_needs(item);
        return FitRules::give_wanted(item, g);
    }
    // Rocket material waits for the explorer, fit-out material for the house.
    if (mode == "store" && (RocketRules::rocket_item(item) || _fitout.fitout_needs(item))) return false;
    BotStore::Bag b;
    b.count = _crafter.count(item);
    b.food_points = _food_points();
    b.food_keep = _food_keep();
    b.arming = gun_needs(item);
    return BotStore::should_store(item, mode, b);
}

// Common end of a finished job: shuts the window if one is open, then clears the job before the
// state moves on, so nothing of it carries over.
void Bot::_close_chest(const std::string& msg) {
    if (_p && _p->hud && _p->hud->pod_open) _p->hud->pod_panel().close();
    log(msg);
    _chest_job = ChestJob();
    next();
}

// Runs the chest job as a chain of gates, each returning until it is passed: chest present, close
// enough, aimed at, opened, pause over. After that, each pass moves one piece, and a pass that
// finds nothing to move closes the job.
void Bot::_do_chest(double delta) {
    _body.key(engine::Key::W, false);
    PlacedProp* ch = _chest_job.set ? chest_near(_chest_job.pos) : nullptr;
    HUD* hud = _p ? _p->hud : nullptr;
    if (!ch || !hud) {
        _chest_job = ChestJob();
        next();
        return;
    }
    if (glm::distance(ch->position, _p->position_d()) > CHEST_NEAR) {
        // Being too far is tolerated for the first second in this state before the job is dropped.
        if (_state_t > 1.0) {
            _chest_job = ChestJob();
            next();
        }
        return;
    }
    const glm::dvec3 aim = ch->position + _body.up() * 0.3 - _p->camera_position();
    // The aim is a vector from the camera to a point 0.3 above the chest's position along the
    // body's up direction, so it holds wherever "up" points on the planet.
    if (!_body.turn_aim(aim, delta)) return;
    const bool open = hud->pod_open && hud->pod == ch;
    // A neighbour's chest shut by its safe: touch the safe first.
    if (!open && _crack_start(*ch)) return;
    if (!open) {
        if (_state_t > OPEN_WAIT) {
            log("ОТЧЁТ: сундук не открывается");
            _chest_job = ChestJob();
            next();
            return;
        }
        // The same timer serves two purposes: while the chest is shut it spaces the attempts to
        // open it 1.5 s apart, and once it is open it spaces the moves. What is left of it after
        // opening delays the first move.
        _chest_t -= delta;
        if (_chest_t <= 0.0) {
            _chest_t = 1.5;
            if (_p->hands()) ch->use(&_p->hands()->prop_user());
        }
        return;
    }
    _chest_t -= delta;
    if (_chest_t > 0.0) return;
    _chest_t = _rng.randf_range(0.35, 0.6);
    // This refers into _chest_job, so it changes once _close_chest() resets the job. The branches
    // below choose their message first and do not read it afterwards.
    const std::string& mode = _chest_job.mode;
    if (mode == "take_food" || mode == "loot" || mode == "take_fit" || mode == "take_rocket" || mode == "take_stone") {
        // Checked before each piece, so the last one may overshoot: at 11 points a piece worth 4
        // is still taken and the job ends at 15. Looting has no such limit and goes on while
        // something fits.
        if (mode == "take_food" && _food_points() >= FOOD_ENOUGH) {
            _close_chest("взял еду из сундука");
            return;
        }
        // Fetched anew on every pass, because k is a position in the panel's current list and a
        // move can shift the rows.
        const std::vector<ItemStack> inside = hud->pod_panel().inside_stacks();
        for (size_t k = 0; k < inside.size(); ++k) {
            const ItemStack& row = inside[k];
            // An item without room is skipped rather than ending the job, as another row may still
            // fit in the bag.
            if (row.count <= 0 || _p->inv.bag_room(row.item) <= 0) continue;
            if (mode == "take_food" && !Items::is_food(row.item)) continue;
            if (mode == "take_fit" && !_fitout.fitout_needs(row.item)) continue;
            if (mode == "take_rocket" && !RocketRules::rocket_item(row.item)) continue;
            if (mode == "take_stone" && row.item != Vox::COBBLE) continue;
            hud->pod_panel().take_back(int(k));
            return;
        }
        if (mode == "take_fit") {
            // Brings the next fit-out check to 5 s from now, when the fetched material is in the
            // bag.
            _fitout.set_next_check(_now + 5.0);
            _close_chest("взял из сундука принесённое на обустройство дома");
        } else if (mode == "take_rocket") {
            _rocket_next = _now + 60.0;
            _close_chest("взял из сундука то, что нужно для ракеты");
        } else if (mode == "take_stone") {
            _close_chest("взял из сундука булыжник");
        } else {
            _close_chest(mode == "loot" ? "обчистил чужой сундук" : "взял еду из сундука");
        }
        return;
    }
    const std::vector<ItemStack> offer = hud->pod_panel().offer_stacks();
    for (size_t k = 0; k < offer.size(); ++k) {
        const ItemStack& row = offer[k];
        // The three tests cover an empty row, an item the mode does not give away, and a chest
        // without room for it. If no row passes, the job is finished, even when the cause is a
        // full chest.
        if (row.count <= 0 || !_should_store(row.item, mode) || hud->pod_panel().room(row.item) <= 0) continue;
        hud->pod_panel().send_food(int(k));
        // A neighbour gets what it asked for, not the whole bag.
        if (mode == "give_wants") {
            auto it = _chest_job.wants.find(row.item);
            // A wish for 2 drops to 1 after the first piece and is erased after the second; from
            // then on _should_store() no longer sees the item as wanted.
            if (it != _chest_job.wants.end() && --it->second <= 0) _chest_job.wants.erase(it);
        }
        return;
    }
    if (mode == "store") _close_chest("сложил вещи в сундук");
    else if (mode == "give_rocket") _close_chest("отдал исследователю металл и находки для ракеты");
    else if (mode == "give_wants") _close_chest("отнёс соседу металл и находки на обустройство дома");
    else _close_chest("положил еду в сундук");
}

bool Bot::_deposit_step() {
    if (!_p || job != "role") return false;
    // The trip is considered from 30 used cells upward; the count is of occupied cells, not of
    // pieces.
    if (Items::cells_used(_p->inv.bag_contents()) < BAG_FULL_CELLS) return false;
    // The house's chest (bot_role_links.cpp).
    const std::optional<glm::dvec3> at = own_chest();
    PlacedProp* chest = at ? chest_near(*at) : nullptr;
    if (!chest) return false;
    // Makes sure there is something to put away before walking; a bag full of things to be kept
    // would otherwise send the bot to the chest in vain.
    bool any = false;
    for (const auto& [item, n] : _p->inv.inventory) any = any || (n > 0 && _should_store(item, "store"));
    if (!any) return false;
    // The position is stored rather than the prop, and _do_chest() finds the chest again on
    // arrival, so the chest may vanish during the walk.
    _chest_job = {true, chest->position, "store"};
    _walker.approach(chest->position, "chest");
    return true;
}

bool Bot::_chest_has_food(const PlacedProp& chest) const {
    for (const auto& [item, n] : chest.bio)
        if (n > 0 && Items::is_food(item)) return true;
    return false;
}

// Tries the farm chest first and the public one second, and starts a job at the first that
// qualifies. A chest that is present must hold food and be open to the bot, or the search moves
// on.
bool Bot::_take_food_from_chests() {
    if (!online() || !_p) return false;
    for (const char* key : {"farm_chest", "public_chest"}) {
        // A bot in the friend role does not take from the public chest.
        if (_o.role == "friend" && std::string_view(key) == "public_chest") continue;
        const auto pos = _board->chest_of(_o.bot_name, server_key(), planet_index(), key, _p->position_d(), 250.0);
        if (!pos) continue;
        // A chest not loaded here yet is walked to all the same.
        if (const PlacedProp* ch = chest_near(*pos); ch && (!_chest_has_food(*ch) || !_chest_open(*ch))) continue;
        start_chest_job(*pos, "take_food");
        return true;
    }
    return false;
}
