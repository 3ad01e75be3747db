// Loading the furnace: standing by a furnace, the bot queues smelting jobs
// with the hero's own craft operation, up to eight at a time: glass from
// sand while the house wants glass, ingots from the ore it dug.
#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "engine/core/log.h"
#include "items/craft_rules.h"
#include "items/items.h"
#include "planet/vox.h"
#include "player/player.h"
#include "props/placed_prop.h"
#include "world/world.h"

namespace {

constexpr int LOADS_MAX = 8;
constexpr double FURNACE_NEAR = 18.0;
constexpr double WAIT_WINDOW = 400.0;
constexpr double WAIT_MAX = 180.0;

}  // namespace

bool BotBuilder::_smelts_ore() const {
    return _b.role() == "miner" || _b.role() == "explorer" || _b._wants.contains(ItemIds::IRON_INGOT) ||
           _b._wants.contains(ItemIds::COPPER_INGOT);
}

void BotBuilder::_do_smelt(double) {
    Player* p = _b.player();
    if (!p) return;
    _b.body().key(engine::Key::W, false);
    if (!p->stations_near().furnace) {
        auto* f = static_cast<PlacedProp*>(_b._station_node("furnace"));
        const double d = f ? glm::distance(f->position, p->position_d()) : -1.0;
        _b._log_once("nofurnace", engine::strf("ОТЧЁТ: не подойти к печи (%.1f м)", d));
        ++_smelt_fail;
        _b._next();
        return;
    }
    _smelt_fail = 0;
    if (auto* f = static_cast<PlacedProp*>(_b._station_node("furnace"))) p->take_station_output(f);
    const int glass_missing = [this] {
        const std::map<int, int> need = _need_counts(_missing());
        return need.contains(Vox::GLASS) ? need.at(Vox::GLASS) - _b._count(Vox::GLASS) : 0;
    }();
    int queued = 0, glass_queued = 0, brick_queued = 0;
    for (int n = 0; n < LOADS_MAX; ++n) {
        ItemId out = -1, in = -1;
        if (_b._count(Vox::SAND) > 0 && glass_missing - glass_queued > 0) {
            out = Vox::GLASS;
            in = Vox::SAND;
        } else if (_b._count(Vox::DIRT) >= 4 && _b._brick_wanted() - brick_queued > 0) {
            out = Vox::BRICK;
            in = Vox::DIRT;
        } else if (_smelts_ore()) {
            for (const auto& [ore, ingot] : {std::pair{Vox::IRON_ORE, ItemIds::IRON_INGOT},
                                             {Vox::COPPER_ORE, ItemIds::COPPER_INGOT},
                                             {Vox::GOLD_ORE, ItemIds::GOLD_INGOT}})
                if (_b._count(ore) > 0) {
                    out = ingot;
                    in = ore;
                    break;
                }
        }
        if (out < 0) break;
        if (CraftRules::fuel_available(p->inv.inventory) < 1) {
            const int k = _b._recipe(Vox::PLANKS, Vox::LOG);
            if (_b._count(Vox::LOG) <= 0 || k < 0 || !p->try_craft(k)) break;
        }
        const int k = _b._recipe(out, in);
        if (k < 0) break;
        if (!Items::recipe_unlocked(k, p->inv.craft_state())) {
            const int serial = _b._serial;
            const int res = _b._unlock_for(out);
            if (res == 0) {
                _b._log(engine::strf("сделал печь у верстака - открылась плавка «%s»",
                                     std::string(Items::name_of(out)).c_str()));
                if (!Items::recipe_unlocked(k, p->inv.craft_state())) break;
            } else {
                if (_b._serial != serial) return;
                if (res == 2 && _lack_material() && _b._serial != serial) return;
                _b._log_once("smeltlocked" + std::to_string(out),
                             engine::strf("ОТЧЁТ: плавка «%s» закрыта: %s", std::string(Items::name_of(out)).c_str(),
                                          "нет нужных рецептов"),
                             600.0);
                break;
            }
        }
        // A refused job ends the loading: the same request would be refused again.
        if (!p->try_craft(k)) break;
        ++queued;
        if (out == Vox::GLASS) ++glass_queued;
        if (out == Vox::BRICK) brick_queued += 4;
    }
    if (queued > 0) _b._log(engine::strf("заложил в печь: %d", queued));
    _b._next();
}

// ---------------------------------------------------------------- glass

PlacedProp* BotBuilder::_furnace() const {
    // The house's own furnace, else one standing near the house.
    if (auto* f = static_cast<PlacedProp*>(_prop_node("furnace"))) return f;
    if (!_b.world() || _site == NO_CELL) return nullptr;
    const glm::dvec3 c = _home_center();
    PlacedProp* found = nullptr;
    for (engine::Node* node : _b.world()->children())
        if (auto* p = dynamic_cast<PlacedProp*>(node);
            p && p->item == Vox::FURNACE && glm::distance(p->position, c) <= FURNACE_NEAR)
            found = p;
    return found;
}

bool BotBuilder::_get_glass(int n) {
    if (_smelt_fail > 3) return false;
    PlacedProp* furnace = _furnace();
    if (!furnace) {
        const PlanProp* place = _prop_by_tag("furnace");
        if (!place) return false;
        if (_b._count(Vox::FURNACE) > 0 || _b._count(Vox::COBBLE) >= 8) {
            const int serial = _b._serial;
            _start_prop(place);
            return _b._serial != serial;
        }
        return _get_stone(8);
    }
    if (!furnace->bio.empty()) {
        _b._approach(furnace->position, "smelt");
        return true;
    }
    int pending = 0;
    for (const PlacedProp::SmeltJob& j : furnace->smelt_jobs)
        if (j.out == Vox::GLASS) pending += j.count;
    const int want = n - pending - _b._count(Vox::GLASS);
    if (want <= 0) return _wait_furnace(furnace);
    if (_b._count(Vox::SAND) <= 0) return _get_sand(want);
    if (Player* p = _b.player(); p && CraftRules::fuel_available(p->inv.inventory) < 2) return _get_wood();
    _b._approach(furnace->position, "smelt");
    return true;
}

bool BotBuilder::_wait_furnace(engine::Node* node) {
    auto* f = static_cast<PlacedProp*>(node);
    Player* p = _b.player();
    if (!f || !p) return false;
    if (_b.now() - _furn_wait_from > WAIT_WINDOW) _furn_wait_from = _b.now();
    if (_b.now() - _furn_wait_from > WAIT_MAX) return false;
    _b._log_once("furnwait", "жду, пока в печи доплавится", 90.0);
    if (glm::distance(f->position, p->position_d()) > 5.0) _b._goto(f->position, "rest", 3.0);
    else _b._enter("rest");
    return true;
}
