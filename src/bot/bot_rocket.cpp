// The explorer's rocket: the launch pad beside its house, and the ship that
// a pad whose four stages are loaded builds when it is used. Offline the
// hero's own use spawns the ship; online the server builds it for the
// account that asked, so the ship is the explorer's.
#include <algorithm>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/ore_rules.h"
#include "bot/rocket_rules.h"
#include "engine/core/log.h"
#include "items/items.h"
#include "items/ship_stages.h"
#include "net/net.h"
#include "player/hero_hands.h"
#include "player/player.h"
#include "props/placed_prop.h"
#include "sky/ship.h"
#include "sky/ship_frame.h"
#include "structures/ruins.h"
#include "ui/hud.h"
#include "world/world.h"

namespace {

constexpr double PAD_REACH = 3.4;
constexpr double OWN_PAD_RANGE = 300.0;
// The parts crafted for the pad, in the order they are made, and how many of
// one part a single step crafts at most.
constexpr ItemId PAD_PARTS[] = {ItemIds::ENGINE, ItemIds::TANK, ItemIds::HULL_PLATE, ItemIds::NAVCOMP};
constexpr int PARTS_PER_STEP = 10;
constexpr double LOAD_OPEN_WAIT = 6.0;
// Out of the hull's round: its outer radius, the body's and a little room.
constexpr double SHIP_CLEAR = ShipFrame::R_OUT + ShipFrame::BODY_R + 0.35;
constexpr double BACK_OFF_TIME = 3.0;

bool wood(ItemId item) { return item == Vox::PLANKS || item == Vox::LOG || item == ItemIds::STICK; }

int count_of(const Inventory& inv, ItemId item) {
    const auto it = inv.find(item);
    return it == inv.end() ? 0 : it->second;
}

}  // namespace

bool Bot::rocket_busy() const { return _o.role == "explorer" && !_rocket_ready && !in_colony(); }

PlacedProp* Bot::pad_node() const {
    if (!_world || !_p) return nullptr;
    // The pad at the house plan's pad cell; else the nearest pad this
    // account built or nobody's (online the server records the builder, and
    // builds the ship for whoever asks at a pad they may use), so a pad that
    // already stands near the house is used rather than a second one made.
    const int64_t acc = online() ? _links.net->account : 0;
    PlacedProp* best = nullptr;
    double best_d = OWN_PAD_RANGE;
    for (engine::Node* n : _world->children()) {
        auto* p = dynamic_cast<PlacedProp*>(n);
        if (!p || p->item != ItemIds::LAUNCH_PAD || p->is_queued_for_deletion()) continue;
        if (pad_at && glm::distance(p->position, *pad_at) < 1.5) return p;
        if (acc == 0 || (p->built_by != acc && p->built_by != 0)) continue;
        const double d = glm::distance(p->position, _p->position_d());
        if (d < best_d) {
            best_d = d;
            best = p;
        }
    }
    return best;
}

std::optional<glm::dvec3> Bot::_pad_pos() const {
    if (const PlacedProp* p = pad_node()) return p->position;
    return pad_at;
}

bool Bot::_ship_on(const PlacedProp& pad) const {
    for (engine::Node* n : _world->children())
        if (const auto* s = dynamic_cast<const Ship*>(n);
            s && !s->is_queued_for_deletion() && glm::distance(s->pos(), pad.position) <= 4.0)
            return true;
    return false;
}

bool Bot::_rocket_step() {
    if (!rocket_busy()) return false;
    PlacedProp* pad = pad_node();
    Ship* own = _my_ship();
    if ((pad && _ship_on(*pad)) || (own && own->phase == Ship::PHASE_IDLE && own->landed)) {
        _rocket_ready = true;
        log("ОТЧЁТ: ракета собрана и стоит на старте!");
        publish();
        return false;
    }
    // Online the pad's contents reach this client only when it is opened: a
    // pad never seen full is used once to learn them (opening it asks).
    const bool unseen = online() && pad && pad->bio.empty() && _now >= _rocket_next;
    if (pad && (unseen || ShipStages::pad_stage(pad->bio) >= ShipStages::STAGE_COUNT)) {
        _pad_job = "finish";
        _walker.approach(pad->position, "pad");
        return true;
    }
    // What the crew brought to the chest goes into the bag for the parts.
    if (_now >= _rocket_next && _own_chest_has_rocket()) {
        start_chest_job(*_fitout.home_chest(), "take_rocket");
        return true;
    }
    const std::optional<GridCell> cell = _pad_cell();
    if (!cell) return false;
    // Ore and spare fragments become ingots first, at most every 20 s. What
    // the furnace holds back (its queue full, or the house's last panes to
    // come) is no reason to walk there.
    if (const auto furnace = _furnace_pos(); furnace && _now >= _pad_t) {
        const bool takes = _furnace_takes_ore();
        const bool ore =
            takes && _crafter.count(Vox::IRON_ORE) + _crafter.count(Vox::COPPER_ORE) + _crafter.count(Vox::GOLD_ORE) > 0;
        const bool frags = takes &&
                           _crafter.count(ItemIds::METAL_FRAGMENT) >= OreRules::FRAGMENTS_PER_INGOT + frag_keep(pad) &&
                           rocket_iron_short(pad) > 0;
        if (_furnace_output() || ore || frags) {
            _pad_t = _now + 20.0;
            _smelt_at(*furnace);
            return true;
        }
    }
    if (!pad) return _pad_make(*cell) || _rocket_gather(pad);
    const Inventory missing = RocketRules::pad_short(pad->bio);
    if (_pad_parts(missing)) return true;
    for (const auto& [item, n] : missing)
        if (_crafter.count(item) > 0) {
            _pad_job = "load";
            _walker.approach(pad->position, "pad");
            return true;
        }
    if (const int glass = count_of(missing, Vox::GLASS); glass > 0 && _builder->get_glass(glass)) return true;
    return _rocket_gather(pad);
}

RocketRules::Raw Bot::_rocket_raw(const PlacedProp* pad) const {
    const Inventory miss = RocketRules::pad_short(pad ? pad->bio : Inventory{});
    const RocketRules::Missing parts{count_of(miss, ItemIds::ENGINE), count_of(miss, ItemIds::TANK),
                                     count_of(miss, ItemIds::HULL_PLATE), count_of(miss, ItemIds::NAVCOMP)};
    const CraftState& made = _p->inv.craft_state();
    const auto pre = Items::prerequisites(ItemIds::HULL_PLATE);
    const bool blueprint = std::find(pre.begin(), pre.end(), ItemIds::HULL_BLUEPRINT) != pre.end() &&
                           !made.is_crafted(ItemIds::HULL_BLUEPRINT);
    return RocketRules::raw(parts, pad || _crafter.count(ItemIds::LAUNCH_PAD) > 0, [this](ItemId i) { return _crafter.count(i); },
                            made.is_crafted(ItemIds::GOLD_INGOT), blueprint);
}

Bot::PadNeeds Bot::pad_needs() const {
    const PlacedProp* pad = pad_node();
    return {pad, rocket_iron_short(pad), frag_keep(pad)};
}

int Bot::frag_keep(const PlacedProp* pad) const {
    return RocketRules::frag_keep(pad || _crafter.count(ItemIds::LAUNCH_PAD) > 0, _crafter.count(Vox::METAL_BLOCK));
}

int Bot::rocket_iron_short(const PlacedProp* pad) const {
    int n = _rocket_raw(pad).fe_ingots;
    if (const PlacedProp* f = _builder->furnace()) {
        for (const PlacedProp::SmeltJob& j : f->smelt_jobs) n -= j.out == ItemIds::IRON_INGOT ? j.count : 0;
        n -= count_of(f->bio, ItemIds::IRON_INGOT);
    }
    return std::max(n, 0);
}

bool Bot::_rocket_gather(const PlacedProp* pad) {
    const RocketRules::Raw raw = _rocket_raw(pad);
    log_once("rocket_raw",
              engine::strf("ракете не хватает: железа %d, меди %d, микросхем %d%s%s", raw.fe, raw.cu, raw.chip,
                           raw.gold ? ", золота" : "", raw.blueprint ? ", чертежа корпуса" : ""),
              300.0);
    // Chips and the blueprint come from ruin crates, and iron too.
    if (_p->health() >= 17.0 && _p->hunger() >= 10.0 && (raw.chip > 0 || raw.blueprint || raw.fe > 0))
        if (engine::Node* c = _nearest_crate(450.0)) {
            _crate = c;
            _raid_tries = 0;
            _walker.go_to(static_cast<RuinCrate*>(c)->place, "raid", 1.2);
            return true;
        }
    switch (_stone_tool()) {
        case ToolReady::NONE: return false;
        case ToolReady::ERRAND: return true;
        case ToolReady::IN_BAG: break;
    }
    if (!_quarry_open()) {
        if (!_quarry_new(true)) return false;
        log("начинаю шахту за рудой для ракеты");
    }
    _start_quarry();
    return true;
}

std::optional<GridCell> Bot::_pad_cell() const {
    if (!_builder->has_site()) return std::nullopt;
    return _builder->home().pad;
}

bool Bot::_pad_make(const GridCell& cell) {
    if (_crafter.count(ItemIds::LAUNCH_PAD) > 0) {
        // A pad that failed to stand before is tried again with each new decision.
        const PlanProp row{ItemIds::LAUNCH_PAD, cell, BotBuilder::NO_CELL, "pad", false, {}};
        _builder->start_prop(&row, true);
        return true;
    }
    const int serial = _serial;
    const int res = _crafter.craft_item(ItemIds::LAUNCH_PAD);
    if (res == 0) {
        log("сделал космодром");
        enter("idle");
        return true;
    }
    if (res == 1) return true;
    const ItemId lack = _crafter.lack();
    if (res == 2 && (lack == Vox::STONE_BRICK || lack == Vox::METAL_BLOCK || lack == Vox::COBBLE || wood(lack)))
        return _builder->lack_material() && _serial != serial;
    return false;
}

bool Bot::_pad_parts(const Inventory& missing) {
    for (ItemId part : PAD_PARTS) {
        for (int k = 0; k < PARTS_PER_STEP && _crafter.count(part) < count_of(missing, part); ++k) {
            const int before = _crafter.count(part);
            const int serial = _serial;
            const int res = _crafter.craft_item(part);
            if (res == 0 && _crafter.count(part) > before) {
                log(engine::strf("сделал для ракеты: %s", std::string(Items::name_of(part)).c_str()));
                continue;
            }
            if (res == 1) return true;
            if (res == 2 && wood(_crafter.lack()) && _builder->lack_material() && _serial != serial) return true;
            break;
        }
    }
    return false;
}

bool Bot::_own_chest_has_rocket() const {
    const std::optional<glm::dvec3> at = _fitout.home_chest();
    const PlacedProp* chest = at ? chest_near(*at) : nullptr;
    if (!chest) return false;
    for (const auto& [item, n] : chest->bio)
        if (n > 0 && RocketRules::rocket_item(item)) return true;
    return false;
}

void Bot::_pad_done() {
    // The container window a use opened is closed before anything else.
    if (_p && _p->hud && _p->hud->pod_open) _p->hud->pod_panel().close();
    next();
}

void Bot::_do_pad(double delta) {
    _body.key(engine::Key::W, false);
    PlacedProp* pad = pad_node();
    if (!pad || !_p->hands()) return _pad_done();
    const double d = glm::distance(_p->position_d(), pad->position);
    if (d > PAD_REACH) {
        if (_state_t < 1.0) return;
        log_once("pad_far", engine::strf("ОТЧЁТ: не подойти к площадке (%.1f м)", d), 120.0);
        _rocket_next = _now + 30.0;
        return _pad_done();
    }
    const glm::dvec3 aim = pad->position + glm::normalize(pad->position) * 0.2 - _p->camera_position();
    if (!_body.turn_aim(aim, delta)) return;
    _pad_chest_t -= delta;
    if (_pad_job == "finish") {
        _body.key(engine::Key::S, false);
        if (_ship_on(*pad)) return _pad_done();
        // The ship rises around the pad's centre: whoever stands within its
        // hull is shut in under the lower deck, so the bot backs out of the
        // hull's round first (for a few seconds at most: a wall behind it
        // leaves it where it is).
        const glm::dvec3 up = glm::normalize(pad->position);
        const glm::dvec3 off = _p->position_d() - pad->position;
        if (glm::length(off - up * glm::dot(off, up)) < SHIP_CLEAR && _state_t < 1.0 + BACK_OFF_TIME) {
            _body.key(engine::Key::S, true);
            return;
        }
        if (_state_t > 12.0) {
            log("ОТЧЁТ: ракета не встала на площадку");
            _rocket_next = _now + 60.0;
            return _pad_done();
        }
        if (_pad_chest_t <= 0.0) {
            pad->use(&_p->hands()->prop_user());
            _pad_chest_t = 4.0;
        }
        return;
    }
    _pad_load(*pad);
}

void Bot::_pad_load(PlacedProp& pad) {
    HUD* hud = _p->hud;
    if (!hud) return _pad_done();
    if (!hud->pod_open || hud->pod != &pad) {
        if (_state_t > LOAD_OPEN_WAIT) {
            log("ОТЧЁТ: площадка не открывается");
            return _pad_done();
        }
        if (_pad_chest_t <= 0.0) {
            pad.use(&_p->hands()->prop_user());
            _pad_chest_t = 1.5;
        }
        return;
    }
    if (_pad_chest_t > 0.0) return;
    // One press of the window's bulk button puts every part in the bag on
    // the pad; the window is closed even when stages are still missing.
    hud->pod_panel().load_all();
    log(engine::strf("погрузил детали на площадку (собрано этапов: %d из %d)", ShipStages::pad_stage(pad.bio),
                      ShipStages::STAGE_COUNT));
    _pad_done();
}

bool Bot::_rocket_deliver_step() {
    // Crew members carry the rocket's metal and finds to the explorer's chest.
    if (!online() || job != "role" || _o.role == "explorer" || _o.role == "friend" || _o.role == "farmer") return false;
    if (_now < _rocket_next || !_p) return false;
    const auto r = _board->rocket_of(_o.bot_name, server_key(), planet_index(), _p->position_d(), 700.0);
    if (!r || r->ready || !r->chest || in_colony()) return false;
    _rocket_next = _now + 90.0;
    // Rocket material left in its own chest goes along: taken out first.
    if (_own_chest_has_rocket()) {
        start_chest_job(*_fitout.home_chest(), "take_rocket");
        return true;
    }
    const RocketRules::Delivery d = RocketRules::delivery(_o.role, [this](ItemId i) { return _crafter.count(i); });
    if (!d.worth()) return false;
    log(engine::strf("несу исследователю для ракеты: %d", d.count));
    start_chest_job(*r->chest, "give_rocket");
    return true;
}
