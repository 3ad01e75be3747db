// Net: placed props on the server (placing, removing, state, safes and the
// owners they crack open) and their mirror on a client.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "houses/house_net.h"
#include "items/items.h"
#include "engine/scene/scene_tree.h"
#include "machines/job_code.h"
#include "net/join_stream.h"
#include "net/net.h"
#include "net/net_prop_link.h"
#include "net/whole_number.h"
#include "props/placed_prop.h"
#include "props/props_part.h"
#include "ui/hud.h"
#include "world/mirror_check.h"
#include "world/world.h"
#include "world/world_blocks.h"

using engine::Json;
using engine::NetArgs;
using engine::NetArray;
using engine::NetDict;
using engine::NetValue;
using engine::strf;

namespace {

constexpr int64_t ID_SPAN = 1000000;

// A row as it travels: whole numbers as ints, the rest as reals.
NetArray row_to_net(const Json& row) {
    NetArray out;
    if (!row.is_array()) return out;
    for (const Json& v : row) {
        const double d = v.is_number() ? v.get<double>() : 0.0;
        if (d == std::floor(d) && std::abs(d) < 9e15)
            out.emplace_back(int64_t(d));
        else
            out.emplace_back(d);
    }
    return out;
}

// A client's row: 21 or 22 finite numbers that make a prop of a known kind.
std::optional<NetPropRow> row_from_net(const NetArray& a) {
    if (a.size() != 21 && a.size() != 22) return std::nullopt;
    NetPropRow r{};
    for (size_t k = 0; k < a.size(); ++k) {
        if (!a[k].is(engine::NetKind::Int) && !a[k].is(engine::NetKind::Real)) return std::nullopt;
        r[k] = a[k].as_real();
        if (!std::isfinite(r[k])) return std::nullopt;
    }
    if (!PropRows::read(r)) return std::nullopt;
    return r;
}

glm::dvec3 row_pos(const Json& row) {
    return {row[1].get<double>(), row[2].get<double>(), row[3].get<double>()};
}

// State keys props use, with the largest value each may hold.
int64_t state_limit(std::string_view key) {
    if (key == "door" || key == "sw") return 1;
    if (key == "burn") return 100000;
    if (key == "chg") return 100000000;
    if (key.size() > 2 && key.size() <= 32 && key.rfind("sj", 0) == 0) return 1000000000;
    return -1;
}

}  // namespace

// ---------------------------------------------------------------- server

void Net::srv_ask_prop(const NetArgs& a) {
    const int from = sender_id();
    const int64_t planet = a[0].as_int(-1);
    const int64_t id = a[1].as_int(-1);
    const NetArray* raw = a[2].array();
    if (!_sender_on(from, planet) || !raw) return;
    const std::optional<NetPropRow> r = row_from_net(*raw);
    if (!r) return;
    auto& rows = world.props[int(planet)];
    if (auto it = rows.find(id); it != rows.end()) {
        // Another prop holds the id: the client learns what is stored there.
        deny(from, "Здесь уже что-то стоит");
        send(from, "put_prop", {NetValue(planet), NetValue(id), NetValue(row_to_net(it->second))});
        return;
    }
    const glm::dvec3 at{(*r)[1], (*r)[2], (*r)[3]};
    std::string why = id / ID_SPAN == from && id % ID_SPAN != 0 ? touch_denial(from, int(planet), at)
                                                                  : std::string("Так поставить нельзя");
    if (why.empty() && quotas.full(AccountQuotas::Kind::PROP, account_of(from)))
        why = AccountQuotas::refusal(AccountQuotas::Kind::PROP);
    // A safe's square may not reach into a neighbour's claim: safes set in the
    // rock beside it would close the neighbour's own land to it.
    if (why.empty() && (*r)[0] == double(ItemIds::SAFE))
        if (const int64_t other =
                claims.overlap_of_other(int(planet), ClaimAnchor{at, {(*r)[4], (*r)[5], (*r)[6]}, account_of(from)}))
            why = strf("Участок сейфа зашёл бы на участок игрока %s", nick_of(other).c_str());
    // A prop stands on ground or against a placed block, never in the air.
    if (why.empty() && !_stands(int(planet), at)) why = "Здесь не на что поставить";
    // A placed prop is an item out of the sender's bag; last, so a refusal
    // above takes nothing.
    if (why.empty() && _kit_debit(from, int64_t((*r)[0]), 1, true) < 1) why = "Этого нет в сумке";
    if (!why.empty()) {
        deny(from, why);
        send(from, "take_prop", {NetValue(planet), NetValue(id)});
        return;
    }
    Json row = Json::array();
    for (size_t k = 0; k < 21; ++k) row.push_back((*r)[k]);
    row.push_back(account_of(from));
    rows[id] = row;
    claims.prop_put(int(planet), id, row);
    if (_join) _join->prop_put(int(planet), id, row);
    quotas.add(AccountQuotas::Kind::PROP, int(planet), id, account_of(from));
    _save.mark_dirty();
    const NetArray out = row_to_net(row);
    for (const auto& [peer, e] : peers)
        if (peer != from) send(peer, "put_prop", {NetValue(planet), NetValue(id), NetValue(out)});
}

void Net::srv_ask_prop_gone(const NetArgs& a) {
    const int from = sender_id();
    const int64_t planet = a[0].as_int(-1);
    const int64_t id = a[1].as_int(-1);
    if (!_sender_on(from, planet)) return;
    auto& rows = world.props[int(planet)];
    if (auto it = rows.find(id); it != rows.end()) {
        const Json row = it->second;
        const bool shaped = row.is_array() && row.size() >= 4 && row[1].is_number() && row[2].is_number() &&
                            row[3].is_number();
        const glm::dvec3 at = shaped ? row_pos(row) : glm::dvec3(0.0);
        auto bounce = [&](const std::string& why) {
            deny(from, why);
            send(from, "put_prop", {NetValue(planet), NetValue(id), NetValue(row_to_net(row))});
        };
        // Reach and the spawn guard as for every touch; of the claims only
        // those of owners the sender may not use: a thief who cracked the
        // safe may take the owner's props apart.
        if (_too_far(from, at)) return bounce("Слишком далеко");
        if (SpawnGuard::contains(at)) return bounce("Точка высадки: здесь нельзя ни строить, ни ломать");
        const int64_t me = account_of(from);
        const int64_t other = claims.other_owner(int(planet), at, me, world.ships);
        if (other != 0 && !_may_use(from, other))
            return bounce(strf("Здесь участок игрока %s", nick_of(other).c_str()));
        if (_prop_guarded(int(planet), row)) {
            const int64_t builder = whole_number(row[21].get<double>()).value_or(0);
            if (!_may_use(from, builder)) return bounce(strf("Это имущество игрока %s", nick_of(builder).c_str()));
        }
        if (house_net) house_net->prop_gone(int(planet), id);
        auto& boxes = world.bio[int(planet)];
        if (auto b = boxes.find(id); b != boxes.end()) {
            if (!b->second.empty()) {
                NetDict spill;
                for (const auto& [item, n] : b->second) {
                    spill.set(NetValue(item), NetValue(n));
                    _kit_grant(from, item, n);
                }
                send(from, "chest_spill", {NetValue(planet), NetValue(id), NetValue(std::move(spill))});
            }
            boxes.erase(b);
        }
        if (row.is_array() && !row.empty() && row[0].is_number())
            if (const std::optional<int64_t> item = whole_number(row[0].get<double>())) _kit_grant(from, *item, 1);
        rows.erase(id);
        world.pstate[int(planet)].erase(id);
        station_jobs.gone(int(planet), id);
        // A pot taken apart mid-meal stops cooking with it.
        pot_cooks.erase({int(planet), id});
        claims.prop_gone(int(planet), id);
        if (_join) _join->prop_gone(int(planet), id);
        quotas.remove(AccountQuotas::Kind::PROP, int(planet), id);
        _save.mark_dirty();
    } else if (!_gone_relays.allow(from)) {
        // An id the server never held is passed on too (a client's own prop
        // the others may show), but only a few a second: a storm of made-up
        // ids must not become a storm to every player.
        return;
    }
    for (const auto& [peer, e] : peers)
        if (peer != from) send(peer, "take_prop", {NetValue(planet), NetValue(id)});
}

void Net::srv_ask_prop_state(const NetArgs& a) {
    const int from = sender_id();
    const int64_t planet = a[0].as_int(-1);
    const int64_t id = a[1].as_int(-1);
    const std::string key = a[2].as_text();
    const int64_t value = a[3].as_int();
    if (!_sender_on(from, planet)) return;
    const int64_t limit = state_limit(key);
    const bool job = key.rfind("sj", 0) == 0;
    if (job) {
        // A job key names its starter's account: a peer files only its own
        // jobs, and only codes a job can hold (0 forgets the key).
        const std::optional<JobKey> k = JobCode::parse_key(key);
        if (!k || k->account != account_of(from) || value < 0 || value >= JobCode::CODE_LIMIT) return;
    } else if (limit < 0 || value > limit || value < 0) {
        return;
    }
    auto rows = world.props.find(int(planet));
    if (rows == world.props.end()) return;
    auto it = rows->second.find(id);
    if (it == rows->second.end()) return;
    // A door or switch is worked by hand, so within reach; a machine's
    // charge, fire or job is reported by a client running it nearby. A prop
    // inside its builder's claim changes only for those who may use the
    // builder's things.
    const Json& row = it->second;
    if (!row.is_array() || row.size() < 4 || !row[1].is_number() || !row[2].is_number() || !row[3].is_number())
        return;
    const bool by_hand = key == "door" || key == "sw";
    // Forgetting one's own job is allowed from anywhere: a job that ended
    // with its player far off would otherwise stay filed, and the player's
    // next session would run it again.
    const bool own_job_forgotten = job && value == 0;
    if (!own_job_forgotten) {
        if (_too_far(from, row_pos(row), by_hand ? REACH_LIMIT : OBJECT_RANGE)) return;
        if (_prop_guarded(int(planet), row) && !_may_use(from, whole_number(row[21].get<double>()).value_or(0)))
            return;
    }
    auto& state = world.pstate[int(planet)];
    // A value it already holds changes nothing and goes to no one.
    int64_t was = 0;
    if (auto s = state.find(id); s != state.end()) {
        auto k = s->second.find(key);
        if (k != s->second.end() ? k->second == value : value == 0) return;
        if (k != s->second.end()) was = k->second;
    } else if (value == 0) {
        return;
    }
    // A station queues a few jobs at a time, whoever filed them: an account
    // holds no more job keys on one than that, so a client filing key after
    // key cannot grow the state (and the server's record of the jobs, looked
    // through at every far put) without end.
    if (job && value != 0 && was == 0) {
        const auto s = state.find(id);
        const std::string prefix = JobCode::prefix(account_of(from));
        int held = 0;
        if (s != state.end())
            for (auto k = s->second.lower_bound(prefix); k != s->second.end() && k->first.rfind(prefix, 0) == 0; ++k)
                ++held;
        if (held >= PlacedProp::SMELT_QUEUE_MAX) return;
    }
    if (job) {
        const int64_t kind = row[0].is_number() ? whole_number(row[0].get<double>()).value_or(-1) : -1;
        station_jobs.filed(int(planet), id, kind, account_of(from), key, was, value, now());
    }
    if (value == 0) {
        if (auto s = state.find(id); s != state.end()) {
            s->second.erase(key);
            if (s->second.empty()) state.erase(s);
        }
    } else {
        state[id][key] = value;
    }
    _save.mark_dirty();
    for (const auto& [peer, e] : peers)
        if (peer != from)
            send(peer, "put_prop_state", {NetValue(planet), NetValue(id), NetValue(key), NetValue(value)});
}

void Net::srv_ask_safe_touch(const NetArgs& a) {
    const int from = sender_id();
    const int64_t planet = a[0].as_int(-1);
    const int64_t id = a[1].as_int(-1);
    if (!_sender_on(from, planet)) return;
    auto rows = world.props.find(int(planet));
    if (rows == world.props.end()) return;
    auto it = rows->second.find(id);
    if (it == rows->second.end()) return;
    const Json& row = it->second;
    if (!ServerClaims::anchor_of(row) || _too_far(from, row_pos(row))) return;
    const int64_t owner = int64_t(row[21].get<double>());
    const int64_t thief = account_of(from);
    if (owner == 0 || thief == 0 || owner == thief) return;
    std::vector<int64_t>& thieves = world.cracked[owner];
    if (std::find(thieves.begin(), thieves.end(), thief) != thieves.end()) return;
    thieves.push_back(thief);
    _save.mark_dirty();
    send(from, "cracked_add", {NetValue(owner), NetValue(nick_of(owner))});
    for (const auto& [peer, e] : peers)
        if (e.acc == owner)
            deny(peer, strf("%s добрался до вашего сейфа - ваше добро теперь открыто ему", nick_of(thief).c_str()));
    _admin.log_event(strf("%s вскрыл сейф игрока %s", nick_of(thief).c_str(), nick_of(owner).c_str()));
}

// ---------------------------------------------------------------- client

namespace {

PropsPart* props_of(World* w) { return w ? w->part<PropsPart>() : nullptr; }

// A row from the server passes the same checks as a client's: 21 or 22
// numbers (no text, no nested values) that make a prop of a known kind.
std::optional<NetPropRow> mirror_row(World& w, const NetValue& v) {
    const NetArray* a = v.array();
    std::optional<NetPropRow> row = a ? row_from_net(*a) : std::nullopt;
    if (!row) w.warn_net_row("prop row");
    return row;
}

}  // namespace

void Net::cli_put_prop(const NetArgs& a) {
    World* w = client_world();
    PropsPart* props = props_of(w);
    if (!props) return;
    if (!MirrorCheck::planet(a[0].as_int())) return w->warn_net_row("prop planet");
    if (const std::optional<NetPropRow> row = mirror_row(*w, a[2]))
        props->spawn_net_prop(*w, int(a[0].as_int()), a[1].as_int(), *row);
}

void Net::cli_take_prop(const NetArgs& a) {
    if (PropsPart* props = props_of(client_world())) props->take_prop(a[1].as_int());
}

void Net::cli_put_prop_state(const NetArgs& a) {
    World* w = client_world();
    PropsPart* props = props_of(w);
    if (!props) return;
    const std::string key = a[2].as_text();
    const int64_t value = a[3].as_int(), limit = state_limit(key);
    if (!MirrorCheck::planet(a[0].as_int()) || limit < 0 || value < 0 || value > limit)
        return w->warn_net_row("prop state");
    props->apply_net_prop_state(*w, int(a[0].as_int()), a[1].as_int(), key, value);
}

void Net::cli_world_chunk_props(const NetArgs& a) {
    World* w = client_world();
    PropsPart* props = props_of(w);
    const NetArray* ids = a[1].array();
    const NetArray* rows = a[2].array();
    if (!props) return;
    if (!ids || !rows || ids->size() != rows->size() || !MirrorCheck::planet(a[0].as_int()))
        return w->warn_net_row("chunk props");
    // Each row stands alone: one bad row drops only that prop.
    for (size_t k = 0; k < ids->size(); ++k) {
        if (!(*ids)[k].is(engine::NetKind::Int)) {
            w->warn_net_row("prop id");
            continue;
        }
        if (auto row = mirror_row(*w, (*rows)[k])) props->spawn_net_prop(*w, int(a[0].as_int()), (*ids)[k].as_int(), *row);
    }
}

void Net::cli_cracked_add(const NetArgs& a) {
    cracked.insert(a[0].as_int());
    if (!tree() || !tree()->current_scene()) return;
    if (auto* hud = dynamic_cast<HUD*>(tree()->current_scene()->find_child("HUD")))
        hud->notify(strf("Сейф вскрыт: имущество игрока %s теперь открыто", a[1].as_text().c_str()));
}

void Net::cli_cracked_set(const NetArgs& a) {
    cracked.clear();
    if (const NetArray* list = a[0].array())
        for (const NetValue& v : *list) cracked.insert(v.as_int());
}

void Net::set_home(const glm::dvec3& pos) {
    if (mode != Mode::CLIENT) return;
    home_pos = pos;
    World* w = client_world();
    home_planet = w ? w->blocks().planet_index() : 0;
    push_kit();
}

// ---------------------------------------------------------------- the props' link

bool NetPropLink::networked() const { return _net.mode == Net::Mode::CLIENT; }
bool NetPropLink::may_use_of(int64_t owner) const { return _net.may_use_of(owner); }
std::string NetPropLink::nick_of(int64_t acc) const { return _net.nick_of(acc); }
int64_t NetPropLink::account() const { return _net.account; }
int64_t NetPropLink::new_prop_id() { return _net.new_prop_id(); }

void NetPropLink::ask_prop(int planet, int64_t id, const NetPropRow& row) {
    NetArray out;
    for (size_t k = 0; k < 21; ++k) out.emplace_back(row[k]);
    _net.ask_server("ask_prop", {NetValue(planet), NetValue(id), NetValue(std::move(out))});
}
void NetPropLink::ask_prop_gone(int planet, int64_t id) {
    _net.ask_server("ask_prop_gone", {NetValue(planet), NetValue(id)});
}
void NetPropLink::ask_prop_state(int planet, int64_t id, std::string_view key, int64_t value) {
    _net.ask_server("ask_prop_state", {NetValue(planet), NetValue(id), NetValue(key), NetValue(value)});
}
void NetPropLink::ask_safe_touch(int planet, int64_t id) {
    _net.ask_server("ask_safe_touch", {NetValue(planet), NetValue(id)});
}
void NetPropLink::ask_chest_take(int planet, int64_t id, int item, int count) {
    _net.ask_server("ask_chest_take", {NetValue(planet), NetValue(id), NetValue(item), NetValue(count)});
}
void NetPropLink::ask_lamp_put(int planet, int64_t id, const glm::dvec3& position) {
    _net.ask_server("ask_lamp_put", {NetValue(planet), NetValue(id), NetValue(glm::vec3(position))});
}
void NetPropLink::ask_lamp_take(int planet, int64_t id) {
    _net.ask_server("ask_lamp_take", {NetValue(planet), NetValue(id)});
}
void NetPropLink::set_home(const glm::dvec3& position) { _net.set_home(position); }
void NetPropLink::ask_chest_put(int planet, int64_t id, int item, int count) {
    _net.ask_server("ask_chest_put", {NetValue(planet), NetValue(id), NetValue(item), NetValue(count)});
}
void NetPropLink::ask_pot_cook(int planet, int64_t id) {
    _net.ask_server("ask_pot_cook", {NetValue(planet), NetValue(id)});
}
void NetPropLink::ask_pot_power(int planet, int64_t id, bool on) {
    _net.ask_server("ask_pot_power", {NetValue(planet), NetValue(id), NetValue(on)});
}
