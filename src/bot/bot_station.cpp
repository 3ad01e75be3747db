// Station jobs: the materials of energy cells and guns that are made at a
// furnace or the stone cutter (charcoal, technical silicon, silicon wafers).
// The bot walks to the station, takes out what is finished first and loads
// one new job with the hero's own crafting on a later visit.
#include <string>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/furnace_guard.h"
#include "engine/core/log.h"
#include "items/items.h"
#include "planet/vox.h"
#include "player/player.h"
#include "props/placed_prop.h"

namespace {

constexpr int FURNACE_COBBLE = 8;

// A group input (any log, any planks) is fetched as its base item.
ItemId base_item(ItemId item) {
    if (item == Items::ANY_LOG) return Vox::LOG;
    if (item == Items::ANY_PLANKS) return Vox::PLANKS;
    return item;
}

}  // namespace

PlacedProp* Bot::_station_prop(const std::string& st) const {
    if (st == "furnace") return _builder->furnace();
    auto* p = dynamic_cast<PlacedProp*>(_builder->prop_node(st));
    return p && !p->is_queued_for_deletion() ? p : nullptr;
}

bool Bot::station_make(ItemId item) {
    if (!_p) return false;
    const int k = _crafter.recipe(item);
    if (k < 0) return false;
    const Recipe& row = *Items::recipe(k);
    if (row.station != Station::FURNACE && row.station != Station::CUTTER) return false;
    const std::string st(Items::station_code(row.station));
    const std::string name(Items::name_of(item));
    PlacedProp* f = _station_prop(st);
    if (!f && row.station == Station::FURNACE) {
        const PlanProp* place = _builder->prop_by_tag("furnace");
        if (place && !FurnaceGuard::held(*_builder, *this) &&
            (_crafter.count(Vox::FURNACE) > 0 || _crafter.count(Vox::COBBLE) >= FURNACE_COBBLE)) {
            _builder->start_prop(place);
            return true;
        }
    }
    if (f && st == "furnace" && FurnaceGuard::held(*_builder, *this)) return false;
    if (!f) {
        log_once("nost_" + st, engine::strf("ОТЧЁТ: для «%s» нужна станция, её нет у дома", name.c_str()), 600.0);
        return false;
    }
    // What is finished comes out before anything new goes in.
    if (f->bio_total() > 0) {
        _stjob = -1;
        _stjob_st = st;
        _walker.approach(f->position, "stjob");
        return true;
    }
    for (const PlacedProp::SmeltJob& j : f->smelt_jobs)
        if (j.out == item) {
            log_once("stwait" + std::to_string(item), engine::strf("%s делается - пока займусь другим", name.c_str()),
                      300.0);
            return false;
        }
    for (const ItemCount& in : row.inputs())
        if (_crafter.count(in.item) < in.count) {
            _crafter.set_lack(base_item(in.item));
            return _builder->lack_material();
        }
    if (row.fuel > 0 && Items::fuel_available(_p->inv.inventory) < row.fuel && _crafter.count(Vox::LOG) <= 0 &&
        _crafter.count(Vox::PLANKS) <= 0) {
        _crafter.set_lack(Vox::LOG);
        return _builder->lack_material();
    }
    if (!Items::recipe_unlocked(k, _p->inv.craft_state())) {
        const int ur = _crafter.unlock_for(item);
        if (ur == 1) return true;
        if (ur == 2) return _builder->lack_material();
        if (ur == 3) return false;
    }
    _stjob = k;
    _stjob_st = st;
    _walker.approach(f->position, "stjob");
    return true;
}

void Bot::_do_stjob() {
    _body.key(engine::Key::W, false);
    PlacedProp* f = _p ? _p->inv.station_prop(_stjob_st) : nullptr;
    if (!f) {
        log_once("stfar", engine::strf("ОТЧЁТ: не подойти к станции (%s)", _stjob_st.c_str()), 120.0);
        _stjob = -1;
        next();
        return;
    }
    if (f->bio_total() > 0) _p->inv.take_station_output(f);
    if (_stjob >= 0) {
        const Recipe& row = *Items::recipe(_stjob);
        // The fuel is burnt at loading: one log becomes planks when the bag is short.
        if (row.fuel > 0 && Items::fuel_available(_p->inv.inventory) < row.fuel && _crafter.count(Vox::LOG) > 0) {
            const int planks = _crafter.recipe(Vox::PLANKS, Vox::LOG);
            if (planks >= 0) _p->inv.try_craft(planks);
        }
        if (_p->inv.try_craft(_stjob)) log(engine::strf("заложил: %s", std::string(Items::name_of(row.out)).c_str()));
    }
    _stjob = -1;
    next();
}
