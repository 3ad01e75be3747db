/*
 * Works out one grid pass from positions and flags, and turns its result into the controller's
 * text and lamps. pass sorts devices by kind, chains hubs through junctions, drops what is out of
 * reach, maps wires and switches, groups touching devices into clusters, then balances the watts
 * to decide the writes. Nothing is kept between passes: the new charge is only returned. Device
 * lists hold indices into GridInput::devices, while Topology has part indices of its own.
 */
#include "machines/power_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "world/item_ids.h"
#include "items/power_ratings.h"
#include "planet/vox.h"
#include "machines/near_index.h"
#include "machines/station_screen.h"

namespace {

using P = PowerGrid;
using W = PowerRatings;

double dist(const glm::dvec3& a, const glm::dvec3& b) { return glm::length(a - b); }

bool is_carrier(int k) { return k == ItemIds::COPPER_WIRE || k == ItemIds::CONDUIT || k == ItemIds::JUNCTION; }

// The switch topology: carriers and switches joined within a step, a wire
// under a switch being part of it.
struct Topology {
    // An index of carriers.size() or more is therefore a switch, which cluster_switched_off relies
    // on.
    std::vector<int> parts;   // device indices: carriers, then switches
    std::vector<int> rep;     // per part: the part index it stands for
    std::vector<std::vector<int>> adj;
    // Parts reached from the roots: live stops at open switches, full passes through them. A
    // representative in full but not in live is behind an open switch. Look both up through rep,
    // as a wire under a switch is not marked itself.
    std::vector<char> live, full;
    bool exists = false;
};

// Flood fill over adj that returns one flag per part. With block_open, an open switch is neither
// entered nor used as a start, so what lies behind it stays 0 unless another path leads there. The
// roots must be representatives; repeats do no harm.
std::vector<char> reach(const Topology& t, const std::vector<int>& roots, const std::vector<GridDevice>& d,
                        bool block_open) {
    std::vector<char> seen(t.parts.size(), 0);
    std::vector<int> stack;
    for (int r : roots) {
        if (block_open && d[size_t(t.parts[size_t(r)])].open && d[size_t(t.parts[size_t(r)])].kind == ItemIds::POWER_SWITCH)
            continue;
        if (!seen[size_t(r)]) {
            seen[size_t(r)] = 1;
            stack.push_back(r);
        }
    }
    while (!stack.empty()) {
        const int n = stack.back();
        stack.pop_back();
        for (int m : t.adj[size_t(n)]) {
            if (seen[size_t(m)]) continue;
            const GridDevice& g = d[size_t(t.parts[size_t(m)])];
            if (block_open && g.kind == ItemIds::POWER_SWITCH && g.open) continue;
            seen[size_t(m)] = 1;
            stack.push_back(m);
        }
    }
    return seen;
}

}  // namespace

GridResult PowerGrid::pass(const GridInput& in) {
    const std::vector<GridDevice>& d = in.devices;
    GridResult r;
    std::vector<int> panels, turbines, carriers, batteries, stoves, sockets, junctions, cutters, recyclers, lamps,
        switches;
    for (int i = 0; i < int(d.size()); ++i) {
        if (dist(d[size_t(i)].position, in.controller) > HUB_SCAN_RANGE) continue;
        switch (d[size_t(i)].kind) {
            case ItemIds::SOLAR_PANEL: panels.push_back(i); break;
            case ItemIds::WIND_TURBINE: turbines.push_back(i); break;
            case ItemIds::BATTERY: batteries.push_back(i); break;
            case ItemIds::STOVE: stoves.push_back(i); break;
            case ItemIds::SOCKET: sockets.push_back(i); break;
            case ItemIds::RECYCLER: recyclers.push_back(i); break;
            case ItemIds::ELECTRIC_LAMP: lamps.push_back(i); break;
            case ItemIds::POWER_SWITCH: switches.push_back(i); break;
            default:
                if (d[size_t(i)].kind == Vox::CUTTER) cutters.push_back(i);
                // These tests are not exclusive: a junction must land in both lists, as a carrier
                // that devices link to and as a possible hub.
                if (is_carrier(d[size_t(i)].kind)) carriers.push_back(i);
                if (d[size_t(i)].kind == ItemIds::JUNCTION) junctions.push_back(i);
                break;
        }
    }
    // Hubs: the controller, and every junction within reach of a hub, chained.
    std::vector<glm::dvec3> hubs{in.controller};
    std::vector<char> is_hooked(d.size(), 0);
    {
        NearIndex free_junctions(CONTROLLER_RANGE);
        for (int j : junctions) free_junctions.add(j, d[size_t(j)].position);
        // The list is walked while it grows, and is_hooked admits each junction once, so the walk
        // ends. With the controller at 0 and junctions at 7 and 14 on a line, the second is out of
        // the controller's reach but within 8 of the first, so both become hubs and a panel at 21
        // is in reach.
        for (size_t h = 0; h < hubs.size(); ++h) {
            const glm::dvec3 at = hubs[h];  // hubs grows inside the walk
            free_junctions.near(at, CONTROLLER_RANGE, [&](int j) {
                if (!is_hooked[size_t(j)]) {
                    is_hooked[size_t(j)] = 1;
                    hubs.push_back(d[size_t(j)].position);
                }
                return true;
            });
        }
    }
    NearIndex hub_index(CONTROLLER_RANGE);
    for (size_t h = 0; h < hubs.size(); ++h) hub_index.add(int(h), hubs[h]);
    auto in_reach = [&](std::vector<int>& list) {
        std::erase_if(list, [&](int i) { return !hub_index.any_near(d[size_t(i)].position, CONTROLLER_RANGE); });
    };
    for (auto* l : {&panels, &turbines, &batteries, &stoves, &sockets, &cutters, &recyclers, &lamps, &carriers}) in_reach(*l);

    Topology topo;
    // Carriers and switches by where they lie, and switches by their anchor.
    NearIndex part_near(WIRE_LINK_DIST), switch_anchors(WIRE_TOUCH);
    if (!switches.empty()) {
        topo.exists = true;
        topo.parts = carriers;
        topo.parts.insert(topo.parts.end(), switches.begin(), switches.end());
        const size_t nc = carriers.size(), np = topo.parts.size();
        topo.rep.resize(np);
        NearIndex switch_index(SWITCH_ON_WIRE), part_index(WIRE_STEP);
        for (size_t s = nc; s < np; ++s) switch_index.add(int(s), d[size_t(topo.parts[s])].position);
        for (size_t k = 0; k < np; ++k) {
            part_index.add(int(k), d[size_t(topo.parts[k])].position);
            part_near.add(int(k), d[size_t(topo.parts[k])].position);
        }
        for (size_t s = nc; s < np; ++s) switch_anchors.add(int(s), d[size_t(topo.parts[s])].anchor);
        // A wire under a switch belongs to the first switch that covers it.
        for (size_t k = 0; k < np; ++k) {
            // The switch stands in for the wire, so that no path leads past it. With wires at 0, 1
            // and 2 and a switch at 1.2, the wire at 1 is within 0.45 and rep becomes {0, 3, 2,
            // 3}. The outer wires are more than WIRE_STEP apart and meet only through part 3, so
            // opening it separates them.
            const int s = k < nc ? switch_index.lowest_near(d[size_t(topo.parts[k])].position, SWITCH_ON_WIRE) : -1;
            topo.rep[k] = s >= 0 ? s : int(k);
        }
        topo.adj.assign(np, {});
        for (size_t a = 0; a < np; ++a)
            part_index.near(d[size_t(topo.parts[a])].position, WIRE_STEP, [&](int b) {
                if (size_t(b) <= a) return true;
                const int ra = topo.rep[a], rb = topo.rep[size_t(b)];
                if (ra == rb) return true;
                topo.adj[size_t(ra)].push_back(rb);
                topo.adj[size_t(rb)].push_back(ra);
                return true;
            });
        std::vector<int> roots;
        for (size_t k = 0; k < np; ++k) {
            const glm::dvec3& p = d[size_t(topo.parts[k])].position;
            bool root = dist(p, in.controller) <= WIRE_LINK_DIST || is_hooked[size_t(topo.parts[k])];
            // Storing the representative means that a wire beside the controller but under an open
            // switch gives a blocked root, not a way round the switch.
            if (root) roots.push_back(topo.rep[k]);
        }
        topo.live = reach(topo, roots, d, true);
        topo.full = reach(topo, roots, d, false);
    }
    auto touches_live_switch = [&](int dev) {
        if (!topo.exists) return false;
        bool live = false;
        switch_anchors.near(d[size_t(dev)].anchor, WIRE_TOUCH, [&](int s) {
            // Reads full, not live: a device on an open switch still counts as linked, so it can
            // be reported as switched off instead of getting no write.
            live = topo.full[size_t(s)] != 0;
            return !live;
        });
        return live;
    };
    // Asked only for linked clusters while topo exists. The answer holds for the whole cluster:
    // one member beside the controller, or one live part attached to any member, keeps all of it
    // on.
    auto cluster_switched_off = [&](const std::vector<int>& cluster) {
        for (int m : cluster)
            if (dist(d[size_t(m)].position, in.controller) <= PANEL_LINK_DIST) return false;
        std::vector<int> attached;
        // Parts within 1.3 decide alone, and 2.2 is tried only when there are none. Otherwise a
        // live wire 2 away would keep on a device that touches a dead one.
        for (double range : {WIRE_TOUCH, WIRE_LINK_DIST}) {
            std::vector<int> near_parts;
            for (int m : cluster)
                part_near.near(d[size_t(m)].position, range, [&](int k) {
                    near_parts.push_back(k);
                    return true;
                });
            std::sort(near_parts.begin(), near_parts.end());
            near_parts.erase(std::unique(near_parts.begin(), near_parts.end()), near_parts.end());
            for (int k : near_parts) attached.push_back(topo.rep[size_t(k)]);
            if (!attached.empty()) break;
        }
        if (attached.empty()) return false;
        for (int a : attached)
            if (topo.live[size_t(a)]) return false;
        for (int a : attached)
            if (topo.full[size_t(a)]) return true;
        // The attached wiring reaches no root even with every switch closed. It counts as switched
        // off only if an open switch lies on that same stretch; without one the cluster stays on
        // by distance alone.
        const std::vector<char> from = reach(topo, attached, d, false);
        for (size_t k = carriers.size(); k < topo.parts.size(); ++k)
            if (from[k] && d[size_t(topo.parts[k])].open) return true;
        return false;
    };

    // Clusters of touching devices.
    std::vector<int> order;
    for (auto* l : {&panels, &turbines, &batteries, &stoves, &sockets, &cutters, &recyclers, &lamps})
        order.insert(order.end(), l->begin(), l->end());
    std::vector<char> visited(d.size(), 0), linked(d.size(), 0), cut(d.size(), 0);
    NearIndex order_near(PANEL_LINK_DIST), carrier_near(WIRE_LINK_DIST);
    for (int o : order) order_near.add(o, d[size_t(o)].position);
    for (int c : carriers) carrier_near.add(c, d[size_t(c)].position);
    for (int start : order) {
        if (visited[size_t(start)]) continue;
        std::vector<int> cluster{start};
        visited[size_t(start)] = 1;
        // The cluster grows during the walk, so touching passes along: of devices at 0, 1.8 and
        // 3.6, the third joins through the second, though it is 3.6 from the first.
        for (size_t at = 0; at < cluster.size(); ++at)
            order_near.near(d[size_t(cluster[at])].position, PANEL_LINK_DIST, [&](int o) {
                if (!visited[size_t(o)]) {
                    visited[size_t(o)] = 1;
                    cluster.push_back(o);
                }
                return true;
            });
        bool on = false;
        for (int m : cluster) {
            if (on) break;
            if (dist(d[size_t(m)].position, in.controller) <= PANEL_LINK_DIST) on = true;
            if (!on && carrier_near.any_near(d[size_t(m)].position, WIRE_LINK_DIST)) on = true;
            if (!on && touches_live_switch(m)) on = true;
        }
        if (!on) continue;
        const bool off = topo.exists && cluster_switched_off(cluster);
        for (int m : cluster) {
            linked[size_t(m)] = 1;
            if (off) cut[size_t(m)] = 1;
        }
    }
    // Looks at linked alone, so panels, turbines and batteries behind an open switch still count;
    // cut acts on consumers only, through in_service.
    auto count_linked = [&](const std::vector<int>& l) {
        int n = 0;
        for (int i : l) n += linked[size_t(i)];
        return n;
    };
    auto in_service = [&](const std::vector<int>& l) {
        std::vector<int> out;
        for (int i : l)
            if (linked[size_t(i)] && !cut[size_t(i)]) out.push_back(i);
        return out;
    };
    r.panels = count_linked(panels);
    r.turbines = count_linked(turbines);
    r.batteries = count_linked(batteries);
    r.capacity = W::BATTERY_CAPACITY * r.batteries;
    const std::vector<int> s_stoves = in_service(stoves), s_sockets = in_service(sockets),
                           s_cutters = in_service(cutters), s_recyclers = in_service(recyclers),
                           s_lamps = in_service(lamps);
    // Full sun from a height of 1/3 up and proportional below: 0.1 gives 0.3, zero or less gives
    // 0.
    const double sun = in.has_sky ? std::clamp(3.0 * in.sun_height, 0.0, 1.0) : 0.0;
    const double storm = in.has_sky ? std::clamp(in.storm, 0.0, 1.0) : 0.0;
    r.wind_gen = r.turbines * W::WIND_WATTS * (1.0 + storm);
    r.power_gen = r.panels * W::PANEL_WATTS * sun + r.wind_gen;
    int busy = 0, charging = 0, sawing = 0, crushing = 0;
    for (int i : s_stoves) busy += d[size_t(i)].busy;
    for (int i : s_sockets) charging += d[size_t(i)].charging;
    for (int i : s_cutters) sawing += d[size_t(i)].has_jobs;
    for (int i : s_recyclers) crushing += d[size_t(i)].burning;
    r.power_draw = W::STOVE_WATTS * busy + W::SOCKET_WATTS * charging + W::LAMP_WATTS * double(s_lamps.size()) +
                   W::STOVE_WATTS * sawing + W::RECYCLER_WATTS * crushing;
    // Seconds in one game hour, 1800 / 24 = 75 by default. Charge is in watt-hours of game time,
    // so a surplus of 150 W adds 150 * 1 / 75 = 2 in a pass.
    const double hour = (in.day_length > 0.0 ? in.day_length : DEFAULT_DAY) / 24.0;
    // A NaN would go through clamp unchanged and come out as the new charge, so it is replaced by
    // 0 first.
    const double charge = std::isfinite(in.stored_charge) ? in.stored_charge : 0.0;
    r.stored_charge =
        std::clamp(charge + (r.power_gen - r.power_draw) * GRID_SCAN_PERIOD / hour, 0.0, r.capacity);
    // Taken after this pass's draw, and false without batteries, since capacity is then 0. Any
    // charge left is enough for every kind below.
    const bool left = r.stored_charge > 0.0;
    const double stove_need = W::STOVE_WATTS * std::max(busy, 1);
    const bool stoves_ok = r.power_gen >= stove_need || left;
    // Sockets, cutters and recyclers compare the total generation with the need of a single one of
    // their kind, however many there are. Lamps need it to cover the whole draw, so they can go
    // out while the others still run.
    const bool sockets_ok = r.power_gen >= W::SOCKET_WATTS || left;
    const bool cutters_ok = r.power_gen >= W::STOVE_WATTS || left;
    const bool recyclers_ok = r.power_gen >= W::RECYCLER_WATTS || left;
    const bool lamps_ok = r.power_gen >= r.power_draw || left;
    const char* battery_word = r.batteries > 0 ? "пуст" : "не подключён";
    const bool nothing = r.panels == 0 && r.turbines == 0 && r.batteries == 0;
    std::string base;
    if (!stoves_ok) {
        if (nothing)
            base = "к контроллеру не подключено ни панелей, ни ветряков, ни аккумулятора";
        else if (sun <= 0.0 && r.turbines == 0)
            base = engine::strf("ночь или солнце за горизонтом, а аккумулятор %s", battery_word);
        else
            base = engine::strf("панели и ветряки дают %.0f Вт из нужных %.0f, аккумулятор %s", r.power_gen,
                                stove_need, battery_word);
    }
    auto own_why = [&](bool ok, double need) {
        if (ok) return std::string();
        if (!base.empty()) return base;
        return engine::strf("панели дают %.0f Вт из нужных %.0f, аккумулятор %s", r.power_gen, need, battery_word);
    };
    std::string recycler_why;
    if (!recyclers_ok)
        recycler_why = nothing ? "к контроллеру не подключено ни панелей, ни ветряков, ни аккумулятора"
                               : engine::strf("панели и ветряки дают %.0f Вт из нужных %.0f, аккумулятор %s",
                                              r.power_gen, W::RECYCLER_WATTS, battery_word);
    auto write = [&](const std::vector<int>& list, bool ok, const std::string& why) {
        for (int i : list) r.writes.push_back({i, ok, ok ? std::string() : why});
    };
    write(s_stoves, stoves_ok, base);
    write(s_sockets, sockets_ok, own_why(sockets_ok, W::SOCKET_WATTS));
    // base is filled whenever cutters fail: stove_need is at least STOVE_WATTS, so too little for
    // a cutter is too little for the stoves.
    write(s_cutters, cutters_ok, base);
    write(s_recyclers, recyclers_ok, recycler_why);
    write(s_lamps, lamps_ok, own_why(lamps_ok, r.power_draw));
    // in_service left these consumers out, so each device gets at most one write. The switch is
    // given as the reason even when there is power enough.
    for (auto* l : {&stoves, &sockets, &cutters, &recyclers, &lamps})
        for (int i : *l)
            if (linked[size_t(i)] && cut[size_t(i)]) {
                r.writes.push_back({i, false, CUT_WHY});
                ++r.off;
            }
    r.stoves = int(s_stoves.size());
    r.sockets = int(s_sockets.size());
    r.cutters = int(s_cutters.size());
    r.recyclers = int(s_recyclers.size());
    r.lamps = int(s_lamps.size());
    // A kind with nothing in service cannot spoil ok, but lamps_ok counts even without lamps,
    // because it tests the whole draw.
    r.ok = lamps_ok && (r.stoves == 0 || stoves_ok) && (r.cutters == 0 || cutters_ok) &&
           (r.recyclers == 0 || recyclers_ok) && (r.sockets == 0 || sockets_ok);
    return r;
}

ControllerDisplay PowerGrid::display(const GridResult& r) {
    using C = ScreenColours;
    std::string t;
    t += engine::strf("СОЛНЦЕ  %d пан  %.0f Вт\n", r.panels, r.power_gen - r.wind_gen);
    t += engine::strf("ВЕТЕР  %d шт  %.0f Вт\n", r.turbines, r.wind_gen);
    if (r.batteries == 0) {
        t += "АКБ  нет\nзапаса нет\n";
    } else {
        const int pct = r.capacity > 0.0 ? int(std::lround(100.0 * r.stored_charge / r.capacity)) : 0;
        t += engine::strf("АКБ  %d шт  %d%%\n", r.batteries, pct);
        t += engine::strf("%.0f / %.0f Вт·ч\n", r.stored_charge, r.capacity);
    }
    t += engine::strf("РАСХОД  %.0f Вт\n", r.power_draw);
    // A balance within 0.5 W counts as even. A surplus reads as charging only while a battery has
    // room; with a full one or none it falls to the last case. In deficit, the time left is charge
    // over shortage: 300 at -100 W lasts 3 game hours.
    const double b = r.power_gen - r.power_draw;
    if (b > 0.5 && r.batteries > 0 && r.stored_charge < r.capacity - 0.5)
        t += engine::strf("+%.0f Вт  ЗАРЯДКА\n", b);
    else if (b < -0.5 && r.stored_charge > 0.0)
        t += engine::strf("%.0f Вт  ХВАТИТ %.0f ч\n", b, r.stored_charge / -b);
    else if (b < -0.5)
        t += engine::strf("%.0f Вт  НЕ ХВАТАЕТ\n", b);
    else
        t += engine::strf("%+.0f Вт  НОРМА\n", b);
    t += engine::strf("плит %d  стан %d  свет %d", r.stoves, r.cutters, r.lamps);
    if (r.sockets > 0) t += engine::strf("  роз %d", r.sockets);
    if (r.recyclers > 0) t += engine::strf("  перер %d", r.recyclers);
    if (r.off > 0) t += engine::strf("  ВЫКЛ %d", r.off);
    ControllerDisplay out;
    out.text = t;
    out.lights[0] = r.power_gen > 0.5 ? C::LED_YELLOW : C::LED_OFF;
    if (r.batteries == 0 || r.capacity <= 0.0)
        out.lights[1] = C::LED_OFF;
    else if (r.stored_charge > r.capacity / 3.0)
        out.lights[1] = C::LED_GREEN;
    else if (r.stored_charge > 0.0)
        out.lights[1] = C::LED_YELLOW;
    else
        out.lights[1] = C::LED_RED;
    // Counts consumers in service only, so when all of them are switched off the third lamp is
    // dark, neither green nor red.
    const int consumers = r.stoves + r.sockets + r.cutters + r.recyclers + r.lamps;
    out.lights[2] = consumers == 0 ? C::LED_OFF : r.ok ? C::LED_GREEN : C::LED_RED;
    return out;
}
