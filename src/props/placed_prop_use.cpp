// PlacedProp: what a player does to a prop (use, strike apart), who may, and
// how a prop leaves the world (dismantled, fallen, removed by the server).
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "items/drop_item.h"
#include "items/items.h"
#include "props/bed_sleeper.h"
#include "props/placed_prop.h"
#include "planet/vox.h"
#include "props/prop_frame.h"
#include "props/prop_kinds.h"
#include "props/prop_machine.h"
#include "props/prop_net.h"
#include "props/prop_services.h"
#include "props/prop_user.h"
#include "props/props_part.h"
#include "world/world.h"
#include "world/world_blocks.h"

namespace {

// Carries out what a player does to a prop and the ways a prop leaves the world. Using one checks
// ownership, then offers the action to the kind's machinery, and only then falls to the switch and
// the plain notices. Striking checks land and ownership before counting toward dismantling.
// Dismantling, collapse and server removal all end by freeing the bodies and queueing the node for
// deletion. Services are looked up on each call and may be absent, so callers test them.
std::string name_text(int item) { return std::string(Items::name_of(item)); }

// The notice a kind shows when used, for the kinds whose use is only a notice.
struct UseNotice {
    int item;
    const char* text;
};
// Only kinds without a case in `use` reach this table.
constexpr UseNotice USE_NOTICES[] = {
    {ItemIds::BATTERY, "Аккумулятор: подключается к контроллеру проводом рядом с собой"},
    {ItemIds::SOLAR_PANEL,
     "Солнечная панель: заведи к ней провод от контроллера. Если панели стоят вплотную друг к другу - провод "
     "нужен только на одну из них"},
    {ItemIds::COPPER_WIRE, "Провод: положи его вплотную к панели, аккумулятору или плите - так контроллер их увидит"},
    {ItemIds::CONDUIT,
     "Проходной блок: заведи провод с одной стороны и продолжи с другой - питание пройдёт сквозь стену"},
    {ItemIds::JUNCTION, "Распределительная коробка: продлевает круг действия контроллера, если попала в его сеть"},
};

const char* use_notice(int item) {
    for (const UseNotice& n : USE_NOTICES)
        if (n.item == item) return n.text;
    return nullptr;
}

}  // namespace

// An explicitly set `services` wins over the World's props part. The result is null when neither
// exists.
PropServices* PlacedProp::prop_services() const {
    if (services) return services;
    if (World* w = world())
        if (PropsPart* part = w->part<PropsPart>()) return &part->services();
    return nullptr;
}

// Either source is enough: the flag set on the prop itself or services that report a network.
bool PlacedProp::_online_game() const {
    PropServices* s = prop_services();
    return _online || (s && s->networked());
}

void PlacedProp::_notify(PropUser* by, const std::string& text) const {
    if (by && by->has_hud()) by->notify(text);
}

// Says whether the local player may use the prop. Props with no builder and offline games are open
// to all. Online, a foreign prop is still usable where the builder does not hold the land claim;
// without a World to ask, the answer is no.
bool PlacedProp::mine() const {
    if (built_by == 0) return true;
    PropServices* s = prop_services();
    if (!s || !s->networked()) return true;
    if (s->net->may_use_of(built_by)) return true;
    if (World* w = world()) return w->claim_owner_at(position, built_by) != built_by;
    return false;
}

std::string PlacedProp::_owner_name() const {
    PropServices* s = prop_services();
    if (!s || !s->networked()) return TEXT_NOBODY;
    return s->net->nick_of(built_by);
}

int PlacedProp::bio_total() const {
    int n = 0;
    for (const auto& [id, c] : bio) n += c;
    return n;
}

// Both parts are needed: a prop without a network id keeps its contents local even in an online
// game.
bool PlacedProp::net_chest() const { return net_id >= 0 && _online_game(); }

bool PlacedProp::is_burning() const { return _machine && _machine->is_burning(); }

void PlacedProp::flush_smelt_before_leave() {
    if (_machine) _machine->park(*this);
}

// The machinery decides when there is one. Otherwise the job joins a plain queue that refuses a
// ninth entry, and both its remaining and total time start at `seconds`.
bool PlacedProp::start_smelt(ItemId out, int count, double seconds) {
    if (_machine) return _machine->start_smelt(*this, out, count, seconds);
    if (int(smelt_jobs.size()) >= SMELT_QUEUE_MAX) return false;
    smelt_jobs.push_back({out, count, seconds, seconds});
    add_to_group("smelters");
    return true;
}

// Adds up the whole queue, as jobs run one after another: 30 s and 60 s left give 90 s.
double PlacedProp::smelt_seconds_left() const {
    double s = 0.0;
    for (const SmeltJob& j : smelt_jobs) s += j.left;
    return s;
}

void PlacedProp::use(PropUser* by) {
    if (!mine()) {
        PropServices* s = prop_services();
        // A foreign safe is not refused locally; the server is asked and decides what the touch
        // does.
        if (item == ItemIds::SAFE && s && s->networked()) {
            s->net->ask_safe_touch(planet, net_id);
            return;
        }
        _notify(by, engine::strf(TEXT_FOREIGN_PROP, _owner_name().c_str()));
        return;
    }
    // Must come before the switch, so that a kind's machinery can replace the default action
    // below.
    if (_machine && _machine->use(*this, by)) return;
    const double now = now_ms();
    auto crafting_for = [by](std::string_view station) {
        if (by) by->touch_station(station);
    };
    auto panel = [this, by] {
        if (by) by->toggle_pod_panel(*this);
    };
    switch (item) {
        case ItemIds::DOOR:
        case ItemIds::GATE:
            toggle_door(by);
            return;
        case ItemIds::CHEST:
        case ItemIds::SAFE:
        case ItemIds::FISH_TRAP:
        case ItemIds::DINING_TABLE:
        case ItemIds::POT:
        case ItemIds::PAN:
            panel();
            return;
        case ItemIds::LAUNCH_PAD:
            // The last stage turns the same use from opening the parts panel into launching.
            if (ShipStages::pad_stage(bio) >= ShipStages::STAGE_COUNT)
                _pad_finish(by);
            else
                panel();
            return;
        case ItemIds::BED:
            // A user that is not a BedSleeper becomes null here, and _sleep then does nothing.
            _sleep(by, dynamic_cast<BedSleeper*>(by));
            return;
        case ItemIds::POWER_SWITCH:
            _toggle_switch(by);
            return;
        case ItemIds::STOVE: {
            // Skipped while crafting is already open, so using the stove again only refreshes the
            // notice.
            if (!by || !by->crafting_open()) crafting_for("stove");
            // Being in the grid means a controller saw it within the last 3500 ms: seen at 10000,
            // it counts until just before 13500. `powered` is separate, so a stove can be
            // connected yet short of energy.
            const bool in_grid = stove_in_grid(now);
            PlacedProp* cook = nullptr;
            for (PlacedProp* p : all_props())
                if ((p->item == ItemIds::POT || p->item == ItemIds::PAN) && !p->is_queued_for_deletion() &&
                    glm::length(p->position - position) <= 1.2) {
                    cook = p;
                    break;
                }
            std::string text;
            if (powered && cook)
                text = cook->item == ItemIds::PAN
                           ? "Плита под током, сковородка на месте. Нажми на сковородку, положи продукты и жми «Жарить»"
                           : "Плита под током, кастрюля на месте. Нажми на кастрюлю, положи продукты и жми «Варить»";
            else if (powered)
                text = "Плита под током: духовка готова. Для супа поставь на плиту кастрюлю, для жарки - сковородку";
            else if (in_grid)
                text = "Плита подключена, но энергии не хватает: " + grid_why;
            else
                text = "Плита не подключена. Положи провод вплотную к плите в радиусе контроллера (8 м) или поставь "
                       "плиту рядом с ним";
            _notify(by, text);
            return;
        }
        case ItemIds::SOCKET:
            // Charging belongs to the socket's own machinery.
            return;
        case ItemIds::ELECTRIC_LAMP:
            if (!stove_in_grid(now))
                _notify(by, "Светильник не подключён: заведи к нему провод от контроллера (в радиусе 8 м) или повесь "
                            "рядом с горящим светильником");
            else if (!powered)
                _notify(by, "Светильник не горит: " + grid_why);
            else
                _notify(by, engine::strf("Светильник горит, берёт %.0f Вт", Items::LAMP_WATTS));
            return;
        case ItemIds::CONTROLLER:
            _notify(by, engine::strf("Контроллер: панелей %d, выработка %.0f Вт, расход %.0f Вт, аккумуляторов %d, "
                                     "заряд %.0f/%.0f Вт·ч",
                                     panels_linked, power_gen, power_draw, battery_linked, stored_charge,
                                     battery_linked * Items::BATTERY_CAPACITY));
            return;
        case ItemIds::RECYCLER:
            if (!stove_in_grid(now))
                _notify(by, "Переработчик не подключён: заведи к нему провод от контроллера (в радиусе 8 м) или "
                            "поставь вплотную к подключённому прибору");
            else if (!powered)
                _notify(by, engine::strf("Переработчику не хватает энергии (нужно %.0f Вт): %s", Items::RECYCLER_WATTS,
                                         grid_why.c_str()));
            // The panel opens even without power; the notices above explain the state but do not
            // block access.
            panel();
            return;
        case Vox::CUTTER:
            if (!stove_in_grid(now))
                _notify(by, "Станок не подключён: заведи к нему провод от контроллера (в радиусе 8 м) или поставь "
                            "вплотную к подключённому прибору");
            else if (!powered)
                _notify(by, "Станку не хватает энергии: " + grid_why);
            crafting_for("cutter");
            return;
        case Vox::FURNACE:
            crafting_for("furnace");
            return;
        case Vox::TABLE:
            crafting_for("table");
            return;
        default:
            break;
    }
    if (const char* text = use_notice(item)) {
        _notify(by, text);
        return;
    }
    _notify(by, name_text(item));
}

// Returns true only for the strike that takes the prop apart. Refused strikes return before the
// counter, so they never add to it.
bool PlacedProp::hit(PropUser* by) {
    World* w = world();
    if (w && !w->may_touch(position)) {
        _notify(by, w->blocks().touch_refusal(position));
        return false;
    }
    if (!mine()) {
        _notify(by, engine::strf(TEXT_FOREIGN_PROP, _owner_name().c_str()));
        return false;
    }
    // Strikes one and two give false; the third reaches 3 and dismantles.
    if (++_strikes < STRIKES_TO_DISMANTLE) return false;
    _take_apart(by);
    return true;
}

void PlacedProp::_take_apart(PropUser* by) {
    PropServices* s = prop_services();
    const bool online = s && s->networked();
    // The server is told first, and the stored row is erased so the prop is no longer listed among
    // the networked ones.
    if (online && net_id >= 0) {
        s->net->ask_prop_gone(planet, net_id);
        s->net_props.erase(net_id);
    }
    // Queued jobs finish at once, their output straight to the player.
    if (_machine) {
        _machine->take_apart(*this, by);
    } else if (!smelt_jobs.empty()) {
        for (const SmeltJob& j : smelt_jobs) {
            // Output goes to the ground when there is no player able to receive it, so finished
            // work is not lost.
            if (by && by->can_receive())
                by->give(j.out, j.count);
            else
                drop(j.out, j.count);
        }
        smelt_jobs.clear();
        push_net_state("burn", 0);
    }
    _burn_left = 0.0;
    // Doors, beds and ladders are dropped on the ground even when the player could receive them.
    if (item == ItemIds::DOOR || item == ItemIds::BED || item == ItemIds::LADDER) {
        drop(item, 1);
    } else if (by && by->can_receive()) {
        by->give(item, 1);
        // Recorded only when the item was handed over locally, keyed by network id; dropped items
        // leave no entry.
        if (online && net_id >= 0) s->dismantled[net_id] = item;
    } else {
        drop(item, 1);
    }
    // Online the server moves the contents into the dismantling player's bag.
    if (!online)
        for (const auto& [id, count] : bio) drop(id, count);
    bio.clear();
    _notify(by, engine::strf(TEXT_DISMANTLED, name_text(item).c_str()));
    // Deletion is only queued, so the bodies go now; otherwise they could still block movement
    // until the node is freed.
    _free_bodies();
    queue_free();
}

// Leaves the world without a player: the item always falls to the ground, and the server is told
// when the prop is networked.
void PlacedProp::collapse() {
    drop(item, 1);
    PropServices* s = prop_services();
    if (s && s->networked() && net_id >= 0) {
        s->net->ask_prop_gone(planet, net_id);
        s->net_props.erase(net_id);
    }
    _free_bodies();
    queue_free();
}

// Nothing is dropped and nothing is sent, because the removal came from the server.
void PlacedProp::net_remove() {
    _free_bodies();
    queue_free();
}

void PlacedProp::drop(int drop_item, int count) {
    // The dropped item becomes a sibling of the prop, so it outlives it; without a parent there is
    // nowhere to put it.
    if (count <= 0 || !parent()) return;
    const glm::dmat3 surf = PropFrame::surface_basis(position);
    const glm::dvec3 east = surf[0], up = surf[1];
    const double a = _rand01() * 2.0 * std::numbers::pi;
    // The distance is even between 0.6 and 1.4: a roll of 0.5 gives 1.0.
    const double d = DROP_RING_MIN + (DROP_RING_MAX - DROP_RING_MIN) * _rand01();
    // East and its cross product with up span the ground plane, so the item lands beside the prop
    // on any part of the planet.
    const glm::dvec3 at = position + (east * std::cos(a) + glm::cross(up, east) * std::sin(a)) * d;
    parent()->make_child<DropItem>(drop_item, count, at);
}
