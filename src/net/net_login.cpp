// Net: accounts, joining and leaving, the login rules on the server, the
// rosters of both sides, and the player state rows that keep them fresh.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/net/net_json.h"
#include "engine/scene/scene_tree.h"
#include "houses/house_net.h"
#include "net/account_keys.h"
#include "net/join_stream.h"
#include "net/login_rules.h"
#include "net/net.h"
#include "net/nicknames.h"
#include "net/private_file.h"
#include "net/recovery_code.h"
#include "net/server_ships.h"
#include "net/skin_net.h"
#include "net/utf8_text.h"
#include "ui/hud.h"

using engine::log_info;
using engine::log_warn;
using engine::NetArgs;
using engine::NetArray;
using engine::NetDict;
using engine::NetValue;
using engine::strf;

namespace {

std::string for_log(const std::string& text) { return Utf8Text::escape_controls(text); }

}  // namespace

// ---------------------------------------------------------------- account file

void Net::load_account() {
    const std::optional<engine::Json> doc = engine::read_json_file(account_file);
    if (!doc || !doc->is_object()) return;
    _own_account = 0;
    _own_key.clear();
    spare_accounts.clear();
    if (auto it = doc->find("account"); it != doc->end() && it->is_number_integer()) _own_account = it->get<int64_t>();
    if (auto it = doc->find("key"); it != doc->end() && it->is_string()) _own_key = it->get<std::string>();
    if (auto it = doc->find("servers"); it != doc->end() && it->is_object())
        for (auto e = it->begin(); e != it->end(); ++e) {
            const engine::Json& r = e.value();
            if (!r.is_object()) continue;
            auto a = r.find("account");
            auto k = r.find("key");
            if (a == r.end() || k == r.end() || !a->is_number_integer() || !k->is_string()) continue;
            spare_accounts[e.key()] = {a->get<int64_t>(), k->get<std::string>()};
        }
    account = _own_account;
    account_key = _own_key;
    // A server that made its own account for this device gets that one back.
    if (auto sp = spare_accounts.find(_server_addr); !_server_addr.empty() && sp != spare_accounts.end()) {
        account = sp->second.account;
        account_key = sp->second.key;
    }
}

bool Net::save_account() {
    // The key is the player's password: owner-only, replaced atomically.
    engine::Json doc{{"account", _own_account}, {"key", _own_key}};
    if (!spare_accounts.empty()) {
        engine::Json servers = engine::Json::object();
        for (const auto& [addr, sp] : spare_accounts) servers[addr] = {{"account", sp.account}, {"key", sp.key}};
        doc["servers"] = std::move(servers);
    }
    if (write_private_json(account_file, doc)) {
        account_kept = true;
        return true;
    }
    account_not_kept();
    return false;
}

void Net::account_not_kept() {
    account_kept = false;
    if (_account_warned) return;
    _account_warned = true;
    log_warn(strf("[net] не удалось записать %s: номер игрока не сохранится, и при следующем запуске сервер "
                  "заведёт нового игрока",
                  account_file.c_str()));
    account_notice = "Не удалось сохранить учётную запись: папка игры закрыта для записи. "
                     "Перенесите игрока кодом восстановления, иначе в следующий раз имя будет занято";
    show_account_notice();
}

void Net::show_account_notice() {
    if (account_notice.empty() || !tree() || !tree()->current_scene()) return;
    if (auto* hud = dynamic_cast<HUD*>(tree()->current_scene()->find_child("HUD"))) {
        hud->notify(account_notice);
        account_notice.clear();
    }
}

std::string Net::recovery_code() const { return RecoveryCode::make(account, account_key); }

std::string Net::apply_recovery_code(const std::string& code) {
    const RecoveryCode::Parsed p = RecoveryCode::parse(code);
    if (!p.error.empty()) return p.error;
    account = _own_account = p.account;
    account_key = _own_key = p.key;
    // The code is who this device is from now on, on every server.
    spare_accounts.clear();
    save_account();
    return "";
}

// ---------------------------------------------------------------- client side

bool Net::join(const std::string& ip, int port, const std::string& who) {
    if (is_server()) return false;
    if (mode == Mode::CLIENT) leave();
    if (!who.empty()) nick = who;
    _server_addr = ip + ":" + std::to_string(port > 0 ? port : PORT);
    load_account();
    // Without a stored account the server will make one: find out now, not
    // after the welcome, whether it can be kept.
    std::error_code ec;
    if (account == 0 && !std::filesystem::exists(account_file, ec)) save_account();
    std::unique_ptr<engine::NetTransport> t = _config.connect(ip, port > 0 ? port : PORT);
    if (!t) {
        connect_failed.emit("Неверный адрес");
        return false;
    }
    _rpc.set_transport(std::move(t));
    _rx_bytes = 0;
    _welcomed = false;
    mode = Mode::CLIENT;
    return true;
}

void Net::leave() {
    if (mode != Mode::CLIENT) return;
    push_kit();
    _rpc.close_transport();
    mode = Mode::OFF;
    last_heard = 0.0;
    _welcomed = false;
    peers.clear();
    states.clear();
    state_t.clear();
    _figures.clear();
    _local = {};
    _kit_applied = false;
    _placed = false;
    _kit_at = -1.0;
    _kit = {};
}

double Net::silence() const { return mode == Mode::CLIENT && last_heard > 0.0 ? now() - last_heard : 0.0; }

int Net::ping_ms() const {
    const engine::NetTransport* t = _rpc.transport();
    if (mode != Mode::CLIENT || !t || !t->is_connected()) return -1;
    return t->round_trip_ms(engine::NetTransport::SERVER_ID);
}

void Net::on_connected_to_server() {
    if (mode != Mode::CLIENT) return;
    _short_set = false;
    send(engine::NetTransport::SERVER_ID, "z1_version", {NetValue(PROTOCOL)});
    send(engine::NetTransport::SERVER_ID, "hello", {NetValue(nick), NetValue(account), NetValue(account_key)});
}

void Net::on_connection_failed() {
    if (mode != Mode::CLIENT) return;
    _rpc.close_transport();
    mode = Mode::OFF;
    connect_failed.emit("Сервер не отвечает");
}

void Net::on_server_disconnected() {
    if (mode != Mode::CLIENT) return;
    lost_reason = "Соединение с сервером оборвалось";
    _rpc.close_transport();
    mode = Mode::OFF;
    last_heard = 0.0;
    _welcomed = false;
    peers.clear();
    _figures.clear();
    if (skin_net) skin_net->clear();
    disconnected.emit();
}

void Net::lose_connection(const std::string& reason) {
    lost_reason = reason;
    leave();
    disconnected.emit();
}

bool Net::menu_shown() const {
    const engine::Node* scene = tree() ? tree()->current_scene() : nullptr;
    return scene && scene->name() == "MainMenu";
}

void Net::cli_welcome(const NetArgs& a) {
    world_seed = a[0].as_int();
    const int64_t acc = a[2].as_int();
    const std::string key = a[3].as_text();
    fresh_account = !a[4].as_bool();
    if (acc != account || key != account_key) {
        const bool had_own = _own_account > 0 && !_own_key.empty();
        account = acc;
        account_key = key;
        if (fresh_account && had_own && !(_own_account == acc && _own_key == key)) {
            // This server did not know the device's account: keep its new one
            // for this server only, never over the only copy of the other key.
            spare_accounts[_server_addr] = {acc, key};
        } else {
            _own_account = acc;
            _own_key = key;
            spare_accounts.erase(_server_addr);
        }
        save_account();
    }
    peers.clear();
    const NetDict& others = *a[1].dict();
    for (size_t i = 0; i < others.size(); ++i) {
        if (!others.keys[i].is(engine::NetKind::Int)) continue;
        PeerEntry e;
        e.nick = others.values[i].as_text(std::string(Nicknames::DEFAULT));
        peers[int(others.keys[i].as_int())] = e;
    }
    last_heard = now();
    _welcomed = true;
    lost_reason.clear();
    connected.emit();
    roster_changed.emit();
}

void Net::cli_peer_here(const NetArgs& a) {
    PeerEntry e;
    e.nick = a[1].as_text();
    peers[int(a[0].as_int())] = e;
    roster_changed.emit();
}

void Net::cli_peer_gone(const NetArgs& a) {
    const int id = int(a[0].as_int());
    peers.erase(id);
    if (skin_net) skin_net->peer_left(id);
    _figures.forget(id);
    roster_changed.emit();
}

void Net::cli_world_clock(const NetArgs& a) {
    // The sky drops values that are not finite; the day must be a count.
    world_clock_received.emit(a[0].as_real(), a[1].as_real(), a[2].as_int());
}

void Net::cli_bolt(const NetArgs& a) {
    const glm::dvec3 dir(a[2].as_vector());
    bolt_received.emit(int(a[0].as_int(-1)), a[1].as_int(-1), dir, int(a[3].as_int()) == local_id());
}

void Net::cli_rejected(const NetArgs& a) {
    const std::string msg = a[0].as_text();
    // Welcomed before: a kick or ban in the middle of the game, not a refused
    // login (the state rows every connection hears may come before the verdict).
    const bool was_playing = mode == Mode::CLIENT && _welcomed;
    leave();
    if (menu_shown()) {
        connect_failed.emit(msg);
    } else {
        // The main menu shows it when it opens.
        last_reject = msg;
    }
    log_warn("[net] " + for_log(msg));
    // A player sent away while playing is told so, as on a lost link: left
    // silent, the game would play on offline with nobody knowing why.
    if (was_playing && !menu_shown()) {
        lost_reason = msg;
        disconnected.emit();
    }
}

void Net::cli_sync(const NetArgs& a) {
    last_heard = now();
    const int self = _rpc.local_id();
    const NetDict& batch = *a[0].dict();
    for (size_t i = 0; i < batch.size(); ++i) {
        const int id = int(batch.keys[i].as_int(-1));
        const NetArray* row = batch.values[i].array();
        if (id == self || id <= 0 || !row) continue;
        auto [it, fresh] = peers.try_emplace(id);
        if (fresh) it->second.nick = std::string(Nicknames::DEFAULT);
        PeerEntry& e = it->second;
        auto at = [&](size_t k) { return k < row->size() ? &(*row)[k] : nullptr; };
        if (auto v = at(0)) e.pos = v->as_vector(e.pos);
        if (auto v = at(1)) e.fwd = v->as_vector(e.fwd);
        if (auto v = at(2)) e.up = v->as_vector(e.up);
        e.act = at(3) ? at(3)->as_int() : 0;
        e.item = at(4) ? at(4)->as_int(-1) : -1;
        e.planet = at(5) ? at(5)->as_int() : 0;
        e.t = now();
    }
}

// ---------------------------------------------------------------- server side

void Net::on_peer_connected(int id) {
    if (!is_server()) return;
    _hello_due[id] = now() + HELLO_WAIT;
    // The peer counter moved on: keep it, so the id is never given again.
    if (const engine::NetTransport* t = _rpc.transport()) world.next_peer = t->next_peer_id();
    _save.mark_dirty();
}

void Net::on_peer_disconnected(int id) {
    if (!is_server()) return;
    _proto.erase(id);
    _hello_due.erase(id);
    _close_at.erase(id);
    _timeout_due.erase(id);
    _ask_count.forget(id);
    _any_count.forget(id);
    _shot_count.forget(id);
    _blow_pace.forget(id);
    _gone_relays.forget(id);
    _shot_pace.forget(id);
    _mob_pace.forget(id);
    _arms.forget(id);
    _ask_world_at.erase(id);
    if (_join) _join->forget(id);
    auto it = peers.find(id);
    const std::string who = it == peers.end() ? std::string(Nicknames::DEFAULT) : it->second.nick;
    const int64_t acc = it == peers.end() ? 0 : it->second.acc;
    // A login replaced by a newer one left the roster then; when its
    // connection finally closes nobody is told a second time.
    const bool listed = it != peers.end();
    if (listed) peers.erase(it);
    states.erase(id);
    state_t.erase(id);
    _push_judge.forget(id);
    _keep_place(acc);
    if (house_net) house_net->peer_left(id);
    if (skin_net) skin_net->peer_left(id);
    if (_ships) _ships->drop_driver(id);
    // Only the roster hears it: a connection still logging in (perhaps the
    // same account again) has not been told of this player.
    if (!listed) return;
    for (const auto& [other, e] : peers) send(other, "peer_gone", {NetValue(id)});
    roster_changed.emit();
    log_info(strf("[net] вышел %s (номер %lld, id %d), осталось %zu", for_log(who).c_str(), (long long)acc, id,
                  peers.size()));
}

void Net::srv_version(const NetArgs& a) {
    const int64_t proto = a[0].as_int();
    _proto[sender_id()] = int(std::clamp<int64_t>(proto, INT32_MIN, INT32_MAX));
}

void Net::refuse(int peer, const std::string& text, const std::string& event) {
    send(peer, "rejected", {NetValue(text)});
    _admin.log_event(event);
    // A refused peer is closed a moment later, once the refusal is out.
    _hello_due.erase(peer);
    _close_at[peer] = now() + REJECT_LINGER;
}

void Net::srv_hello(const NetArgs& a) {
    const int from = sender_id();
    // A second hello must not log in twice or change an account under way.
    if (peers.count(from) || _close_at.count(from)) return;
    LoginRules::Request req;
    req.who = Nicknames::clean(a[0].as_text());
    req.acc = a[1].as_int();
    req.key = a[2].as_text();
    auto p = _proto.find(from);
    req.proto = p == _proto.end() ? 1 : p->second;
    const LoginRules::Decision d = LoginRules::decide(req, world.accounts, world.bans);
    if (d.verdict == LoginRules::Verdict::Rejected) return refuse(from, d.reject_text, d.event_text);

    int64_t acc = req.acc;
    std::string key = req.key;
    const bool known = d.verdict == LoginRules::Verdict::Known;
    // A full server says so, rather than leave the joiner waiting for an
    // answer that never comes. A known account already in the game takes its
    // own place over (below), so it is never turned away as one too many.
    const bool here = known && std::any_of(peers.begin(), peers.end(), [&](const auto& e) { return e.second.acc == acc; });
    if (!here && int(peers.size()) >= _config.max_players)
        return refuse(from, FULL_TEXT,
                      strf("отказ во входе %s: сервер заполнен (игроков %zu)", for_log(req.who).c_str(), peers.size()));
    if (!known) {
        const engine::NetTransport* tr = _rpc.transport();
        const std::string address = tr ? tr->peer_address(from) : std::string();
        if (_new_accounts_day.count(address, now()) >= NEW_ACCOUNTS_PER_DAY)
            return refuse(from, "Слишком много новых игроков с вашего адреса за сутки. Зайдите завтра",
                          strf("отказ во входе %s: с адреса %s за сутки уже %d новых игроков",
                               for_log(req.who).c_str(), address.c_str(), NEW_ACCOUNTS_PER_DAY));
        if (!_new_accounts.allow(address, now()))
            return refuse(from, "Слишком много новых игроков с вашего адреса. Зайдите через минуту",
                          strf("отказ во входе %s: с адреса %s за минуту уже %d новых игроков",
                               for_log(req.who).c_str(), address.c_str(), NEW_ACCOUNTS_PER_MINUTE));
        _new_accounts_day.allow(address, now());
        key = AccountKeys::new_key();
        if (key.empty()) return refuse(from, "Сервер обновляется. Зайдите через несколько минут", "нет ключа для нового игрока");
        acc = world.accounts.add(req.who, key);
        log_info(strf("[net] новый игрок %s, постоянный номер %lld", for_log(req.who).c_str(), (long long)acc));
    } else if (engine::Json* rec = world.accounts.find(acc)) {
        (*rec)["nick"] = req.who;
    }
    _save.mark_dirty();
    _hello_due.erase(from);
    // One login per account: the newer one wins, and the older connection
    // leaves the roster now, so that nothing it still sends (its last kit,
    // a put) counts against the kit the newer login is given.
    for (auto it = peers.begin(); it != peers.end();) {
        const int old = it->first;
        ++it;
        if (peers.at(old).acc != acc) continue;
        send(old, "rejected", {NetValue(std::string(SECOND_LOGIN_TEXT))});
        _admin.log_event(strf("%s вошёл с другого устройства: прежнее соединение закрыто", for_log(req.who).c_str()));
        on_peer_disconnected(old);
        _close_at[old] = now() + REJECT_LINGER;
    }
    PeerEntry entry;
    entry.nick = req.who;
    entry.acc = acc;
    NetDict others;
    for (const auto& [id, e] : peers) others.set(NetValue(id), NetValue(e.nick));
    peers[from] = entry;
    // The stock client comes in on the first planet; it changes only
    // through the planet-change flow. An account known from an earlier run
    // goes on from where the world file has it, not from its own first word.
    if (known) _recall_place(acc);
    _push_judge.login(from, acc, 0);

    send(from, "welcome", {NetValue(world_seed), NetValue(std::move(others)), NetValue(acc), NetValue(key), NetValue(known)});
    if (const engine::Json* rec = world.accounts.find(acc)) {
        auto kit = rec->find("kit");
        if (kit != rec->end() && kit->is_object() && !kit->empty()) send(from, "put_kit", {engine::net_from_json(*kit)});
    }
    NetArray cracked;
    for (const auto& [owner, thieves] : world.cracked)
        if (std::find(thieves.begin(), thieves.end(), acc) != thieves.end()) cracked.emplace_back(owner);
    send(from, "cracked_set", {NetValue(std::move(cracked))});
    for (const auto& [id, e] : peers)
        if (id != from) send(id, "peer_here", {NetValue(from), NetValue(req.who)});
    roster_changed.emit();
    send_world(from, -1);
    log_info(strf("[net] вошёл %s (номер %lld, id %d), всего %zu", for_log(req.who).c_str(), (long long)acc, from,
                  peers.size()));
}

void Net::watch_logins() {
    const double t = now();
    engine::NetTransport* tr = _rpc.transport();
    if (!tr) return;
    for (auto it = _hello_due.begin(); it != _hello_due.end();) {
        if (t >= it->second) {
            log_info(strf("[net] соединение %d молчит без входа - закрываем", it->first));
            tr->disconnect_peer(it->first);
            it = _hello_due.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _close_at.begin(); it != _close_at.end();) {
        if (t >= it->second) {
            tr->disconnect_peer(it->first);
            it = _close_at.erase(it);
        } else {
            ++it;
        }
    }
}

void Net::_keep_place(int64_t acc) {
    const PushJudge::Place* at = _push_judge.account_place(acc);
    engine::Json* rec = acc != 0 && at ? world.accounts.find(acc) : nullptr;
    if (!rec) return;
    (*rec)[PLACE_KEY] = engine::Json::array({at->planet, at->pos.x, at->pos.y, at->pos.z});
    _save.mark_dirty();
}

void Net::_recall_place(int64_t acc) {
    const engine::Json* rec = world.accounts.find(acc);
    if (!rec) return;
    const auto it = rec->find(PLACE_KEY);
    // A hand-edited or damaged entry is no place at all: the account then
    // comes in as a new one would.
    if (it == rec->end() || !it->is_array() || it->size() != 4) return;
    for (const engine::Json& v : *it)
        if (!v.is_number()) return;
    PushJudge::Place p;
    const double planet = (*it)[0].get<double>();
    if (!(planet >= 0.0 && planet < PLANET_COUNT) || planet != std::floor(planet)) return;
    p.planet = int(planet);
    p.pos = {(*it)[1].get<double>(), (*it)[2].get<double>(), (*it)[3].get<double>()};
    p.t = now();
    p.placed = true;
    _push_judge.recall(acc, p);
}

void Net::srv_push(const NetArgs& a) {
    const int from = sender_id();
    const double t = now();
    const int planet = int(std::clamp<int64_t>(a[5].as_int(), -1, PLANET_COUNT));
    const glm::dvec3 pos(a[0].as_vector());
    // A rider of a flying ship is where the server has its ship, give or
    // take its copy's lag: the ship's record vouches for the push.
    const PushJudge::Verdict v = _ships && _ships->rides_within_reach(from, planet, pos)
                                     ? _push_judge.vouch(from, planet, pos, t)
                                     : _push_judge.judge(from, planet, pos, t, _rig_arrivals(from, planet, pos), server_blocks());
    if (v == PushJudge::Verdict::PUT_BACK) {
        // The sender stands where the server has it, not where it said; one
        // it has no place for yet stands at the landing point.
        if (const PushJudge::Place* at = _push_judge.place(from); at && _push_judge.arriving(from))
            send(from, "z3_put_back", {NetValue(int64_t(at->planet)), NetValue(glm::vec3(_landing_feet(at->planet)))});
        else if (at && at->placed)
            send(from, "z3_put_back", {NetValue(int64_t(at->planet)), NetValue(glm::vec3(at->pos))});
    }
    if (v != PushJudge::Verdict::ACCEPTED) return;
    if (!states.count(from)) {
        _timeout_due[from] = t + SHORT_TIMEOUT_AFTER;
    } else if (auto due = _timeout_due.find(from); due != _timeout_due.end() && t >= due->second) {
        _timeout_due.erase(due);
        if (engine::NetTransport* tr = _rpc.transport()) tr->set_peer_timeout(from, PEER_TIMEOUT_MIN, PEER_TIMEOUT_MAX);
    }
    if (_ships) _ships->rider_seen(from, planet, pos);
    NetArray row = {a[0], a[1], a[2], a[3], a[4], NetValue(int64_t(planet))};
    states[from] = row;
    state_t[from] = t;
    if (auto it = peers.find(from); it != peers.end()) {
        PeerEntry& e = it->second;
        e.pos = a[0].as_vector();
        e.fwd = a[1].as_vector();
        e.up = a[2].as_vector();
        e.act = a[3].as_int();
        e.item = a[4].as_int();
        e.planet = planet;
    }
}

void Net::relay_states() {
    const double t = now();
    NetDict batch;
    for (const auto& [id, row] : states) {
        auto at = state_t.find(id);
        if (at != state_t.end() && t - at->second <= PUSH_STALE) batch.set(NetValue(id), NetValue(row));
    }
    send(0, "sync", {NetValue(std::move(batch))});
}

void Net::check_silent_players() {
    for (const auto& [id, e] : peers)
        if (!states.count(id))
            log_info(strf("[net] %s в игре, но молчит - у остальных он невидим",
                          e.nick.empty() ? "?" : for_log(e.nick).c_str()));
}
