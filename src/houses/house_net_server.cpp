// The server's decisions over houses and cats: the house pass (infestations,
// thefts, regrowth, clears), the driver pass, and the requests of the
// clients, each judged against the server's own record of its sender.
#include <algorithm>
#include <cmath>
#include <set>

#include <glm/geometric.hpp>

#include "engine/net/remote_calls.h"
#include "houses/house_net.h"
#include "items/items.h"
#include "planet/geom.h"

using engine::NetArgs;
using engine::NetArray;
using engine::NetDict;
using engine::NetValue;

namespace {

// Positions are kept as doubles here and narrowed to floats only for the wire.
NetValue nv(const glm::dvec3& v) { return NetValue(glm::vec3(v)); }

NetValue rows_value(const std::vector<HouseNet::Row>& rows) {
    NetArray out;
    for (const HouseNet::Row& r : rows) {
        NetArray one;
        for (int v : r) one.push_back(NetValue(int64_t(v)));
        out.push_back(NetValue(std::move(one)));
    }
    return NetValue(std::move(out));
}

// Puts the text in place of the first %s by plain cutting and joining. A nickname that itself
// contains a percent sign is therefore never read as a format.
std::string fill(const char* fmt, const std::string& what) {
    const std::string f(fmt);
    const size_t at = f.find("%s");
    return at == std::string::npos ? f : f.substr(0, at) + std::string(what) + f.substr(at + 2);
}

}  // namespace

// Game days, the unit of the START_DAYS, STEAL_DAYS and CLEAR_DAYS kind of constant and of the
// times stored in House.
double HouseNet::_t() const { return net ? net->game_days() : 0.0; }

int HouseNet::_sender() const { return net ? net->rpc().sender_id() : 0; }

std::optional<HouseNetHost::Peer> HouseNet::_peer(int id) const {
    if (!net) return std::nullopt;
    for (const HouseNetHost::Peer& p : net->peers())
        if (p.id == id) return p;
    return std::nullopt;
}

// Gives the sender's id only when the planet it names is the one the server has it on, and 0
// otherwise. A nonzero result also means that _peer finds this sender in the roster, which the
// handlers rely on when they dereference it.
int HouseNet::_from_ok(int64_t planet) const {
    const std::optional<HouseNetHost::Peer> p = _peer(_sender());
    return p && p->planet == planet ? p->id : 0;
}

void HouseNet::_send(int peer, std::string_view name, NetArgs args) {
    if (net && peer > 0) net->rpc().call(peer, PATH, name, std::move(args));
}

// Reaches the greeted peers that the server has on this planet now. With near set, a peer at
// exactly `within` still hears the message; without it distance plays no part.
void HouseNet::_to_planet(int planet, std::string_view name, const NetArgs& args, const glm::dvec3* near, double within,
                          int except) {
    if (!net) return;
    for (const HouseNetHost::Peer& p : net->peers()) {
        if (p.id == except || !greeted(p.id) || p.planet != planet) continue;
        if (near && glm::length(p.pos - *near) > within) continue;
        _send(p.id, name, args);
    }
}

// A null house gives an empty dictionary, which is how clients learn that the house is gone. The
// start time itself stays here: they are told only whether the infestation has begun.
NetDict HouseNet::house_public(const House* h) {
    NetDict d;
    if (!h) return d;
    d.set(NetValue("start"), NetValue(h->start >= 0.0));
    d.set(NetValue("burrows"), rows_value(h->burrows));
    d.set(NetValue("mice"), NetValue(int64_t(h->mice)));
    return d;
}

NetDict HouseNet::cat_public(const Cat& c) {
    NetDict d;
    d.set(NetValue("pos"), nv(c.pos));
    // A zero direction, as vec_of gives for a bad record, is replaced so that the client gets one
    // with a length.
    d.set(NetValue("fwd"), nv(glm::length(c.fwd) > 1e-9 ? c.fwd : glm::dvec3(0, 0, -1)));
    d.set(NetValue("st"), NetValue(int64_t(c.st)));
    d.set(NetValue("coat"), NetValue(int64_t(c.coat)));
    d.set(NetValue("tamed"), NetValue(c.tamed));
    d.set(NetValue("acc"), NetValue(c.acc));
    d.set(NetValue("nick"), NetValue(c.nick));
    d.set(NetValue("house"), NetValue(c.house));
    d.set(NetValue("home"), nv(glm::length(c.home) > 1e-9 ? c.home : c.pos));
    d.set(NetValue("driver"), NetValue(int64_t(c.driver)));
    d.set(NetValue("town"), NetValue(c.town));
    return d;
}

// Looks the house up afresh instead of taking a reference, so a caller that has just erased it
// sends the empty "gone" state through the same path.
void HouseNet::_house_state_to_planet(int planet, int64_t cid) {
    const House* h = nullptr;
    if (auto p = houses.find(planet); p != houses.end())
        if (auto it = p->second.find(cid); it != p->second.end()) h = &it->second;
    _to_planet(planet, "house_state", {NetValue(int64_t(planet)), NetValue(cid), NetValue(house_public(h))});
}

// The cat must already exist: indexing with an unknown id would add a blank cat to the map.
void HouseNet::_cat_info_to_planet(int planet, int64_t id) {
    const Cat& c = cats[planet][id];
    _to_planet(planet, "cat_info", {NetValue(int64_t(planet)), NetValue(id), NetValue(cat_public(c))});
}

// ---- the passes ----------------------------------------------------------------

void HouseNet::server_tick(double dt) {
    // Each pass runs at most once per tick, however large dt is, since the countdown is set anew
    // and not added to. A long gap loses no thefts through this, because house_pass works from
    // game days.
    if (!net || !net->is_server()) return;
    _house_left -= dt;
    if (_house_left <= 0.0) {
        _house_left = 2.0;
        house_pass();
    }
    _driver_left -= dt;
    if (_driver_left <= 0.0) {
        _driver_left = 1.0;
        driver_pass();
    }
}

// Walks each house through its cycle: waiting, infested, cleared, waiting again. A negative
// h.start means no mice live there; otherwise it holds the day they moved in.
void HouseNet::house_pass() {
    const double t = _t();
    for (auto& [planet, list] : houses) {
        // The houses some tamed cat of the planet guards, once for the pass.
        std::set<int64_t> guards;
        if (auto pc = cats.find(planet); pc != cats.end())
            for (const auto& [id, c] : pc->second)
                if (c.tamed && c.house != 0) guards.insert(c.house);
        for (auto it = list.begin(); it != list.end();) {
            const int64_t cid = it->first;
            House& h = it->second;
            // The chest is gone, so the house goes too. cid was copied out of the node beforehand
            // because the erase destroys it, and the state is sent after the erase so that it goes
            // out empty.
            if (!net->chest_row(planet, cid)) {
                it = list.erase(it);
                net->mark_dirty();
                _house_state_to_planet(planet, cid);
                continue;
            }
            // The iterator moves on here, ahead of the continue statements below; h still refers
            // to the current house.
            ++it;
            const bool guarded = guards.count(cid) != 0;
            if (h.start < 0.0) {
                // Mice move in START_DAYS after the first report and RETURN_DAYS after the last
                // clear, whichever is later. A house found on day 10.0 can be infested from day
                // 10.4; one cleared on day 12.0 stays quiet until day 15.0. A guarding cat or an
                // empty candidate list holds it off for longer.
                if (t - h.found >= START_DAYS && (h.cleared < 0.0 || t - h.cleared >= RETURN_DAYS) && !guarded &&
                    !h.cands.empty()) {
                    // One burrow for one to three candidates, two for four or more, taken from the
                    // front of the list.
                    h.burrows.assign(h.cands.begin(), h.cands.begin() + (h.cands.size() < 4 ? 1 : 2));
                    h.mice = MICE;
                    h.regrow = -1.0;
                    h.start = t;
                    // The first theft comes after half an interval, 0.065 days.
                    h.next = t + STEAL_DAYS * 0.5;
                    h.cat_since = -1.0;
                    net->mark_dirty();
                    _house_state_to_planet(planet, cid);
                }
                continue;
            }
            if (guarded) {
                // The first pass that sees the guard starts the cat's clock. The house is cleared
                // a full CLEAR_DAYS later, or at once when no mice are left.
                if (h.cat_since < 0.0) h.cat_since = t;
                if (h.mice <= 0 || t - h.cat_since >= CLEAR_DAYS) {
                    _clear(planet, cid, h, t);
                    continue;
                }
            } else if (h.mice < MICE) {
                // The mice grow back only while no cat guards the house. The first pass may only
                // start the clock; after that one mouse returns per REGROW_DAYS, at most one per
                // pass, until MICE is reached.
                if (h.regrow < 0.0) h.regrow = t;
                else if (t - h.regrow >= REGROW_DAYS) {
                    h.regrow = t;
                    ++h.mice;
                    net->mark_dirty();
                    _house_state_to_planet(planet, cid);
                }
            }
            if (h.mice <= 0) {
                // Without mice the next theft keeps moving ahead of the clock, so the empty time
                // is not made up in one burst when a mouse returns.
                h.next = t + STEAL_DAYS;
                continue;
            }
            int made = 0;
            // Makes up the thefts that fell due since the last pass, spaced 0.091 to 0.169 days
            // apart, but at most 20. After a gap of 5 days about 38 would be due: 20 are tried and
            // the line after the loop drops the rest by starting a new interval from now.
            while (t >= h.next && made < 20) {
                h.next += STEAL_DAYS * _rng.randf_range(0.7, 1.3);
                _theft(planet, cid, h);
                ++made;
            }
            if (made >= 20) h.next = t + STEAL_DAYS;
        }
    }
}

// Moves one item from the chest to the stash, or nothing when the stash already holds STASH_MAX or
// the chest has nothing fit to take. Food goes first, the lowest item id before the others.
void HouseNet::_theft(int planet, int64_t cid, House& h) {
    int total = 0;
    for (const auto& [item, n] : h.stash) total += n;
    if (total >= STASH_MAX) return;
    std::map<int64_t, int64_t>& bio = net->bio_of(planet, cid);
    int take = -1;
    for (const auto& [item, n] : bio)
        if (n > 0 && Items::is_food(ItemId(item))) {
            take = int(item);
            break;
        }
    if (take < 0) {
        std::vector<int> goods;
        // With no food left the mice pick at random among the other kinds. Tools are left alone,
        // and a kind needs at least two pieces, so the last one stays in the chest.
        for (const auto& [item, n] : bio)
            if (n >= 2 && !Items::is_tool_item(ItemId(item))) goods.push_back(int(item));
        if (goods.empty()) return;
        take = goods[size_t(_rng.randi_range(0, int64_t(goods.size()) - 1))];
    }
    // A count that reaches zero is erased, so the contents keep no empty entry for the item.
    if (--bio[take] <= 0) bio.erase(take);
    ++h.stash[take];
    net->mark_dirty();
    net->chest_changed(planet, cid);
    _to_planet(planet, "house_theft", {NetValue(int64_t(planet)), NetValue(cid), NetValue(int64_t(take))}, &h.pos, 30.0);
}

// Ends the infestation and returns as much of the stash as the chest has room for. What does not
// fit stays in h.stash: with 10 pieces and room for 6, 6 go back and 4 wait there.
void HouseNet::_clear(int planet, int64_t cid, House& h, double t) {
    std::map<int64_t, int64_t>& bio = net->bio_of(planet, cid);
    int back = 0;
    std::vector<int> kinds;
    // The kinds are copied first because the loop below erases from the stash.
    for (const auto& [item, n] : h.stash) kinds.push_back(item);
    for (int item : kinds) {
        Inventory now;
        // The inventory is built again for each kind, since what was just put back takes up room.
        // Counts are capped at 2^30 because they narrow from 64 bits to int.
        for (const auto& [k, v] : bio) now[ItemId(k)] = int(std::min<int64_t>(v, 1 << 30));
        const int n = std::min(h.stash[item], Items::room_for(now, item, Items::cells_of(Items::CHEST), true));
        if (n <= 0) continue;
        bio[item] += n;
        back += n;
        if ((h.stash[item] -= n) <= 0) h.stash.erase(item);
    }
    if (back > 0) net->chest_changed(planet, cid);
    // These fields change before the state is sent, so clients hear of a house without mice or
    // burrows. cleared starts the RETURN_DAYS wait in house_pass.
    h.start = -1.0;
    h.burrows.clear();
    h.cleared = t;
    h.cat_since = -1.0;
    net->mark_dirty();
    _house_state_to_planet(planet, cid);
    _to_planet(planet, "house_cleared", {NetValue(int64_t(planet)), NetValue(cid), NetValue(int64_t(back))}, &h.pos, 60.0);
}

// Chooses for each cat the one client that moves it, or 0 for none. by_id points into roster, so
// that copy has to stay unchanged for the whole pass.
void HouseNet::driver_pass() {
    const std::vector<HouseNetHost::Peer> roster = net->peers();
    std::map<int, const HouseNetHost::Peer*> by_id;
    for (const HouseNetHost::Peer& p : roster) by_id[p.id] = &p;
    for (auto& [planet, list] : cats)
        for (auto& [id, c] : list) {
            int want = 0;
            if (c.tamed) {
                // A tamed cat is driven by its owner or by nobody. The search ends at the first
                // roster entry with the owner's account, whether or not that peer is near enough.
                for (const HouseNetHost::Peer& p : roster)
                    if (p.acc == c.acc) {
                        if (greeted(p.id) && p.planet == planet && glm::length(p.pos - c.pos) < DRIVE_R) want = p.id;
                        break;
                    }
            } else {
                double best = 1e18;
                for (int peer : _ok_order) {
                    auto p = by_id.find(peer);
                    if (p == by_id.end() || p->second->planet != planet) continue;
                    const double raw = glm::length(p->second->pos - c.pos);
                    if (raw >= DRIVE_R) continue;
                    // The present driver counts as 8 m nearer, so that the cat does not flip
                    // between two players at like distances. A driver at 30 m counts as 22: a
                    // rival at 25 m does not take over, one at 21 m does. The DRIVE_R limit above
                    // uses the true distance, so the bonus cannot keep a driver who is too far
                    // off.
                    const double d = raw - (peer == c.driver ? 8.0 : 0.0);
                    if (d < best) {
                        best = d;
                        want = peer;
                    }
                }
            }
            // An unchanged driver ends the work here, so a quiet pass sends nothing and leaves the
            // world file alone.
            if (want == c.driver) continue;
            c.driver = want;
            if (want == 0) {
                c.st = ST_SLEEP;
                // A tamed cat left without a driver is put at its resting place. A rest near zero
                // length means none was set, and within 2 m the move is not worth making.
                if (c.tamed && glm::length(c.rest) > 1.0 && glm::length(c.rest - c.pos) > 2.0) {
                    bool watched = false;
                    for (const HouseNetHost::Peer& p : roster)
                        if (greeted(p.id) && p.planet == planet &&
                            (glm::length(p.pos - c.pos) < 60.0 || glm::length(p.pos - c.rest) < 60.0))
                            watched = true;
                    // The jump happens only when no greeted player on the planet is within 60 m of
                    // either end, so nobody sees the cat vanish or appear.
                    if (!watched) c.pos = c.rest;
                }
            }
            net->mark_dirty();
            _cat_info_to_planet(planet, id);
        }
}

// ---- the requests ----------------------------------------------------------------

void HouseNet::srv_ask_hello(const NetArgs& a) {
    if (!net || !net->is_server() || !net->admit(false)) return;
    // The greeting is for the planet the server has the sender on: a hello
    // naming another is a stale one (sent before a planet change) or a lie,
    // and neither may open that planet's houses and cats to it.
    const int from = _from_ok(a[0].as_int(-1));
    if (!from) return;
    const int planet = _peer(from)->planet;
    greet(from, planet);
    for (const auto& [id, c] : cats[planet])
        _send(from, "cat_info", {NetValue(int64_t(planet)), NetValue(id), NetValue(cat_public(c))});
    for (const auto& [cid, h] : houses[planet])
        _send(from, "house_state", {NetValue(int64_t(planet)), NetValue(cid), NetValue(house_public(&h))});
}

// A repeated hello changes the planet but keeps the peer's place in _ok_order. That order settles
// ties in driver_pass, where the earlier peer wins at equal distance.
void HouseNet::greet(int peer, int planet) {
    if (!_ok.count(peer)) _ok_order.push_back(peer);
    _ok[peer] = planet;
}

int HouseNet::_reporter(int64_t planet, int64_t cid, double reach) const {
    const int from = _from_ok(planet);
    if (!from || !net) return 0;
    // The planet has matched the sender's own record by now, so narrowing it to int loses nothing.
    const std::optional<HouseNetHost::ChestRow> row = net->chest_row(int(planet), cid);
    if (!row || net->is_town_prop(cid)) return 0;
    const HouseNetHost::Peer me = *_peer(from);
    // A point that is no number is never near.
    if (!me.placed || !(glm::length(me.pos - row->pos) <= reach)) return 0;
    // The mice of a chest the sender may not open would carry its goods out
    // to the sender's burrows.
    return net->may_open_chest(from, int(planet), cid) ? from : 0;
}

std::vector<HouseNet::Row> HouseNet::_clean_rows(const NetValue& list, const glm::dvec3& chest) {
    std::vector<Row> out;
    const NetArray* rows = list.array();
    if (!rows) return out;
    const BlockCell c = house_grid::cell_of(chest);
    for (const NetValue& v : *rows) {
        const NetArray* r = v.array();
        // A row that is no list of five is skipped, and so is every row once CANDS_MAX have been
        // kept.
        if (!r || r->size() != 5 || out.size() >= size_t(CANDS_MAX)) continue;
        Row row5{};
        bool whole = true;
        for (size_t k = 0; k < 5; ++k) {
            // The range test comes before the conversion: a real far out of
            // range would make it undefined.
            const double x = (*r)[k].as_real(std::nan(""));
            // Once one value fails, the row stays refused. A value that is no number arrives as
            // NaN, which fails both comparisons.
            whole = whole && x >= -1e9 && x <= 1e9;
            if (whole) row5[k] = int(x);
        }
        if (!whole) continue;
        // The side is forced into 0..3 instead of refusing the row: 7 becomes 3.
        row5[4] = std::clamp(row5[4], 0, 3);
        // The floor cells of a house lie on the chest's face and layer within
        // its fill square; a row beyond is no burrow of this house.
        if (row5[0] != c.face || row5[3] != c.y || std::abs(row5[1] - c.i) > GRID_REACH ||
            std::abs(row5[2] - c.j) > GRID_REACH)
            continue;
        out.push_back(row5);
    }
    return out;
}

// A first report creates the house and stamps the day it was found. Later reports renew only the
// candidates and the position, so they neither restart the START_DAYS wait nor touch a running
// infestation. The state goes back to the sender alone.
void HouseNet::srv_ask_house(const NetArgs& a) {
    if (!net || !net->is_server() || !net->admit(true)) return;
    const int64_t planet = a[0].as_int(), cid = a[1].as_int();
    const int from = _reporter(planet, cid, REPORT_R);
    if (!from) return;
    // _reporter has just found this chest row, which is why the result is used without a test.
    const glm::dvec3 chest = net->chest_row(int(planet), cid)->pos;
    const std::vector<Row> cands = _clean_rows(a[2], chest);
    auto& list = houses[int(planet)];
    auto it = list.find(cid);
    if (it == list.end()) {
        House h;
        h.pos = chest;
        h.found = _t();
        h.cands = cands;
        it = list.emplace(cid, std::move(h)).first;
    } else {
        it->second.cands = cands;
        it->second.pos = chest;
    }
    net->mark_dirty();
    _send(from, "house_state", {NetValue(planet), NetValue(cid), NetValue(house_public(&it->second))});
}

void HouseNet::srv_ask_house_gone(const NetArgs& a) {
    if (!net || !net->is_server() || !net->admit(true)) return;
    const int64_t planet = a[0].as_int(), cid = a[1].as_int();
    if (!_reporter(planet, cid, REPORT_R)) return;
    auto& list = houses[int(planet)];
    auto it = list.find(cid);
    // An infested house is not dropped on a client's word: breaking a wall does not get rid of the
    // mice.
    if (it == list.end() || it->second.start >= 0.0) return;
    list.erase(it);
    net->mark_dirty();
}

void HouseNet::srv_ask_mouse_caught(const NetArgs& a) {
    if (!net || !net->is_server() || !net->admit(true)) return;
    const int64_t planet = a[0].as_int(), cid = a[1].as_int();
    // A mouse is caught by a player in the house it runs in.
    if (!_reporter(planet, cid, REPORT_R)) return;
    auto& list = houses[int(planet)];
    auto it = list.find(cid);
    // The test for at least one mouse keeps the count from going below zero when two players
    // report the same last mouse.
    if (it == list.end() || it->second.start < 0.0 || it->second.mice < 1) return;
    --it->second.mice;
    // Each catch restarts the regrowth clock, so the next mouse is a full REGROW_DAYS away.
    it->second.regrow = _t();
    net->mark_dirty();
    _house_state_to_planet(int(planet), cid);
}

glm::dvec3 HouseNet::_mouth(const Row& r) {
    const BlockCell c{r[0], r[1], r[2], r[3]};
    if (!Geom::valid_face(c.face)) return glm::dvec3(0.0);
    const glm::dvec3 floor = house_grid::floor_point(c);
    return floor + house_grid::dir_vec(c, std::clamp(r[4], 0, 3)) * 0.4 + glm::normalize(floor) * 0.2;
}

void HouseNet::_spill(int planet, int item, int count, const glm::dvec3& at) {
    // The counter goes up with each spill, so two drops of one run never share an id.
    net->put_drop(planet, DROP_BASE + _next_drop++, item, count, at);
}

// Lets this burrow's share of the stash fall at its mouth and takes the burrow off the list. The
// row is copied to `gone` before the erase because it is still needed to choose a replacement.
void HouseNet::srv_ask_burrow_gone(const NetArgs& a) {
    if (!net || !net->is_server() || !net->admit(true)) return;
    const int64_t planet = a[0].as_int(), cid = a[1].as_int(), idx = a[2].as_int();
    // The stash falls as drops anyone may take: only a player who may open
    // the chest it came out of lets it out.
    if (!_reporter(planet, cid, BURROW_R)) return;
    auto& list = houses[int(planet)];
    auto it = list.find(cid);
    if (it == list.end()) return;
    House& h = it->second;
    // idx counts in the server's present list, so a late report for a burrow past its end is
    // ignored.
    if (idx < 0 || idx >= int64_t(h.burrows.size())) return;
    const int n = std::max<int>(1, int(h.burrows.size()));
    const Row gone = h.burrows[size_t(idx)];
    const glm::dvec3 mouth = _mouth(gone);
    std::vector<int> kinds;
    for (const auto& [item, c] : h.stash) kinds.push_back(item);
    for (int item : kinds) {
        // The share is rounded up, so nothing is left when the last burrow goes. With 7 pieces and
        // two burrows the first drops (7 + 1) / 2 = 4; the second then drops the other 3.
        const int part = (h.stash[item] + n - 1) / n;
        if (part > 0) _spill(int(planet), item, part, mouth);
        if ((h.stash[item] -= part) <= 0) h.stash.erase(item);
    }
    h.burrows.erase(h.burrows.begin() + idx);
    // Losing its last burrow does not end an infestation: the first candidate other than the
    // broken one opens instead. With no other candidate the house stays infested without a burrow.
    if (h.burrows.empty() && h.start >= 0.0)
        for (const Row& c : h.cands)
            if (c != gone) {
                h.burrows.push_back(c);
                break;
            }
    net->mark_dirty();
    _house_state_to_planet(int(planet), cid);
}

// Adds a wild cat under one of two sets of rules, for the town or for an infested house. The cat
// starts without a driver; the next driver_pass finds one.
void HouseNet::srv_ask_cat_spawn(const NetArgs& a) {
    if (!net || !net->is_server() || !net->admit(true)) return;
    const int64_t planet = a[0].as_int(), cid = a[1].as_int();
    const glm::dvec3 pos(a[2].as_vector());
    const int from = _from_ok(planet);
    if (!from) return;
    auto& pc = cats[int(planet)];
    Cat c;
    if (cid == TOWN_CID) {
        // The town cat may appear only inside the spawn guard and within 60 m of where the server
        // has the sender.
        if (!net->in_spawn_guard(pos) || glm::length(_peer(from)->pos - pos) > 60.0) return;
        for (const auto& [id, o] : pc)
            if (o.town && !o.tamed) return;
        // _town_cat_gone starts at -100, so the first town cat does not have to wait; after one is
        // tamed the next comes TOWN_CAT_WAIT days later at the earliest.
        if (_t() - _town_cat_gone < TOWN_CAT_WAIT) return;
        c.town = true;
    } else {
        auto hl = houses[int(planet)].find(cid);
        if (hl == houses[int(planet)].end() || hl->second.start < 0.0) return;
        if (glm::length(pos - hl->second.pos) > 40.0 || int(pc.size()) >= CAT_MAX) return;
        // Another cat within CAT_GAP of either the house or the wanted place refuses the spawn, so
        // one house does not draw several.
        for (const auto& [id, o] : pc)
            if (glm::length(o.pos - hl->second.pos) < CAT_GAP || glm::length(o.pos - pos) < CAT_GAP) return;
    }
    c.pos = c.home = pos;
    c.coat = int(((a[3].as_int() % 3) + 3) % 3);
    const int64_t id = next_cat++;
    pc[id] = c;
    net->mark_dirty();
    _cat_info_to_planet(int(planet), id);
}

void HouseNet::srv_cat_pos(const NetArgs& a) {
    // Not counted against the request budget, since a driver sends this five times a second.
    if (!net || !net->is_server() || !net->admit(false)) return;
    const int64_t planet = a[0].as_int(), id = a[1].as_int();
    const int from = _sender();
    const std::optional<HouseNetHost::Peer> p = _peer(from);
    auto pl = cats.find(int(planet));
    if (!p || pl == cats.end()) return;
    auto it = pl->second.find(id);
    // Only the present driver moves the cat, so late packets from the one before it are dropped.
    if (it == pl->second.end() || it->second.driver != from) return;
    const glm::dvec3 pos(a[2].as_vector());
    // The 30 m beyond DRIVE_R leave slack between two driver passes, while the cat or the player
    // moves on.
    if (glm::length(pos - p->pos) > DRIVE_R + 30.0) return;
    Cat& c = it->second;
    c.pos = pos;
    c.fwd = glm::dvec3(a[3].as_vector());
    c.st = int(a[4].as_int());
    const NetArgs seen{NetValue(planet), NetValue(id), nv(c.pos), nv(c.fwd), NetValue(int64_t(c.st))};
    // The driver is left out because it sent the move. The others get it within SEEN_R of the
    // cat's new place.
    for (const HouseNetHost::Peer& q : net->peers())
        if (q.id != from && greeted(q.id) && q.planet == planet && glm::length(q.pos - c.pos) <= SEEN_R)
            net->rpc().call(q.id, PATH, "cat_seen", seen);
}

// Each of the three parts is judged alone, and a refused one keeps its old value. The house must
// be known here, and its chest built by the cat's owner or by nobody, so c.acc has to be set
// before the call.
void HouseNet::_set_home(int planet, Cat& c, int64_t cid, const glm::dvec3& home, const glm::dvec3& rest) {
    if (const auto row = net->chest_row(planet, cid);
        row && houses[planet].count(cid) && (row->built_by == 0 || row->built_by == c.acc))
        c.house = cid;
    if (glm::length(home) > 1e-6 && glm::length(home - c.pos) <= 150.0) c.home = home;
    // The resting place is measured from c.home, which the line above may just have changed, so
    // the order of the two matters.
    if (glm::length(rest) > 1e-6 && glm::length(rest - c.home) <= 20.0) c.rest = rest;
}

void HouseNet::srv_ask_cat_feed(const NetArgs& a) {
    if (!net || !net->is_server() || !net->admit(true)) return;
    const int64_t planet = a[0].as_int(), id = a[1].as_int(), cid = a[2].as_int();
    const int from = _from_ok(planet);
    if (!from) return;
    const HouseNetHost::Peer me = *_peer(from);
    auto answer = [&](bool ok, const std::string& why) {
        _send(from, "cat_fed", {NetValue(planet), NetValue(id), NetValue(ok), NetValue(why)});
    };
    auto it = cats[int(planet)].find(id);
    if (it == cats[int(planet)].end()) return answer(false, "");
    Cat& c = it->second;
    // This comes before the search for a second cat, or an owner feeding their own cat would be
    // refused because of it. Feeding an own cat again succeeds and changes nothing.
    if (c.tamed) return c.acc == me.acc ? answer(true, "") : answer(false, fill(TEXT_NOT_YOURS, c.nick));
    // One tamed cat per account, counted over all planets and not just this one.
    for (const auto& [pl, list] : cats)
        for (const auto& [oid, o] : list)
            if (o.tamed && o.acc == me.acc) return answer(false, TEXT_SECOND_CAT);
    if (glm::length(me.pos - c.pos) > 8.0) return answer(false, "");
    c.tamed = true;
    c.acc = me.acc;
    c.nick = me.nick;
    // The cat stops being the town's, which together with the time noted here lets a new town cat
    // come later.
    if (c.town) {
        c.town = false;
        _town_cat_gone = _t();
    }
    _set_home(int(planet), c, cid, glm::dvec3(a[3].as_vector()), glm::dvec3(a[4].as_vector()));
    // The new owner drives at once, without waiting for driver_pass to choose.
    c.driver = from;
    net->mark_dirty();
    _cat_info_to_planet(int(planet), id);
    answer(true, "");
}

void HouseNet::srv_ask_cat_home(const NetArgs& a) {
    if (!net || !net->is_server() || !net->admit(true)) return;
    const int64_t planet = a[0].as_int(), id = a[1].as_int(), cid = a[2].as_int();
    const int from = _from_ok(planet);
    if (!from) return;
    auto it = cats[int(planet)].find(id);
    if (it == cats[int(planet)].end() || !it->second.tamed || it->second.acc != _peer(from)->acc) return;
    Cat& c = it->second;
    const Cat before = c;
    _set_home(int(planet), c, cid, glm::dvec3(a[3].as_vector()), glm::dvec3(a[4].as_vector()));
    // A request that changed nothing, or whose parts were all refused, is not saved or sent
    // around.
    if (c.house == before.house && c.home == before.home && c.rest == before.rest) return;
    net->mark_dirty();
    _cat_info_to_planet(int(planet), id);
}

void HouseNet::srv_ask_cat_pet(const NetArgs& a) {
    if (!net || !net->is_server() || !net->admit(true)) return;
    const int64_t planet = a[0].as_int(), id = a[1].as_int();
    const int from = _from_ok(planet);
    if (!from) return;
    auto it = cats[int(planet)].find(id);
    if (it == cats[int(planet)].end()) return;
    const int driver = it->second.driver;
    // The petting goes to the driver, whose client moves the cat. With driver 5 and sender 7 it
    // goes to 5 and names 7. It returns to the sender when that is the driver, when there is none,
    // or when the driver has left and driver_pass has not yet replaced it.
    const int to = driver > 0 && driver != from && greeted(driver) ? driver : from;
    _send(to, "cat_petted", {NetValue(planet), NetValue(id), NetValue(int64_t(from))});
}

// Forgets the house of a chest that is gone. The stash goes back into the contents whole, with no
// test for room, unlike in _clear.
void HouseNet::prop_gone(int planet, int64_t cid) {
    if (!net) return;
    auto pl = houses.find(planet);
    if (pl == houses.end()) return;
    auto it = pl->second.find(cid);
    if (it == pl->second.end()) return;
    std::map<int64_t, int64_t>& bio = net->bio_of(planet, cid);
    for (const auto& [item, n] : it->second.stash) bio[item] += n;
    pl->second.erase(it);
    _house_state_to_planet(planet, cid);
    // Cats that lived there lose their house, so none keeps the id of a chest that no longer
    // exists.
    for (auto& [id, c] : cats[planet])
        if (c.house == cid) {
            c.house = 0;
            _cat_info_to_planet(planet, id);
        }
    net->mark_dirty();
}

// Cats this peer was driving keep its id until the next driver_pass, which no longer finds it
// greeted and picks another driver or none.
void HouseNet::peer_left(int id) {
    _ok.erase(id);
    std::erase(_ok_order, id);
}
