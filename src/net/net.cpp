/*
 * Runs the online layer from one node, as server or client according to its mode. The constructor
 * fills in the clocks and transports the config leaves empty and attaches a handler to the
 * catalogue's messages for this node; the mode then turns to server once a port is listening. Each
 * frame takes in what arrived, runs at most one tick, and flushes what was queued. Incoming
 * requests pass the sender's budgets and the roster test before their handler runs, while answers
 * count only on a client and may wait for the World. Both ticks keep a fixed order of steps,
 * because later ones use what earlier ones set up.
 */
#include "net/net.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>
#include <chrono>

#include "engine/core/log.h"
#include "engine/files/user_paths.h"
#include "engine/net/enet_transport.h"
#include "engine/scene/scene_tree.h"
#include "houses/house_net.h"
#include "net/net_house_link.h"
#include "net/fish_net.h"
#include "net/ground_check.h"
#include "net/mob_net.h"
#include "net/net_catalog.h"
#include "net/net_grave_link.h"
#include "net/net_prop_link.h"
#include "net/server_block_view.h"
#include "net/server_scene.h"
#include "net/net_voice_link.h"
#include "net/skin_net.h"
#include "net/utf8_text.h"
#include "net/bolt_schedule.h"
#include "net/dev_build.h"
#include "net/spawn_guard.h"
#include "net/join_stream.h"
#include "net/net_avatar.h"
#include "player/player.h"
#include "net/server_ships.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "sky/sky_clock.h"
#include "world/world.h"
#include "world/world_blocks.h"

#include <glm/geometric.hpp>

using engine::log_error;
using engine::log_info;
using engine::NetArgs;
using engine::NetValue;
using engine::strf;

namespace {

// The value of "--name=value" among the arguments, the last one winning.
std::optional<std::string> option(const std::vector<std::string>& args, std::string_view name) {
    std::optional<std::string> out;
    // The equals sign is part of the prefix, so a bare "--port" gives no value and "--portal=1" is
    // not taken for "port". An empty value, as in "--port=", is still a value.
    const std::string prefix = "--" + std::string(name) + "=";
    for (const std::string& a : args)
        if (a.rfind(prefix, 0) == 0) out = a.substr(prefix.size());
    return out;
}

bool has_flag(const std::vector<std::string>& args, std::string_view name) {
    // The flag counts as set with any value after it, so "--server=0" turns the server on just as
    // "--server" does.
    const std::string flag = "--" + std::string(name);
    for (const std::string& a : args)
        if (a == flag || a.rfind(flag + "=", 0) == 0) return true;
    return false;
}

// A number option: text that is not a number reads as 0.
int64_t number_of(const std::string& text) {
    // Reading stops at the first character that is not a digit, so "12abc" gives 12. A number too
    // large for 64 bits gives 0.
    int64_t v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() ? v : 0;
}

// The value of --port=: digits only, 1 to 65535.
bool port_number(const std::string& text, int64_t& port) {
    // The end pointer must reach the end of the text, which refuses "80x" where number_of would
    // read 80. On refusal the caller's port is left as it was.
    int64_t v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || ptr != text.data() + text.size() || v < 1 || v > 65535) return false;
    port = v;
    return true;
}

}  // namespace

Net::Net() : Net(Config{}) {}

// The remote calls get a function that looks the clock up when called, so it works although an
// empty clock is filled in only in the body below. Nothing may ask for the time before that.
Net::Net(Config config) : engine::Node("Net"), _config(std::move(config)), _rpc([this] { return now(); }) {
    if (!_config.clock) {
        // The steady clock does not jump when the system time is set, so timeouts and countdowns
        // measured with it hold. The start is copied into the function, making the first readings
        // close to 0.
        const auto start = std::chrono::steady_clock::now();
        _config.clock = [start, scale = _config.clock_scale] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * scale;
        };
    }
    if (!_config.unix_clock) {
        _config.unix_clock = [] {
            using namespace std::chrono;
            return duration<double>(system_clock::now().time_since_epoch()).count();
        };
    }
    if (!_config.listen)
        _config.listen = [most = _config.max_players](int port) -> std::unique_ptr<engine::NetTransport> {
            return engine::EnetTransport::listen(port, most);
        };
    if (!_config.connect)
        _config.connect = [](const std::string& host, int port) -> std::unique_ptr<engine::NetTransport> {
            return engine::EnetTransport::connect(host, port);
        };
    const std::filesystem::path dir = _config.user_dir.empty() ? engine::user_data_dir() : _config.user_dir;
    world_file = dir / "server_world.json";
    account_file = dir / ACCOUNT_FILE;
    // The calls are declared before handlers are attached to them; the MobNet made below attaches
    // its own to the same remote calls, so it comes after this too.
    NetCatalog::declare_all(_rpc);
    register_handlers();
    _mobs = std::make_unique<MobNet>(*this);
    _rpc.peer_connected.connect([this](int id) { on_peer_connected(id); });
    _rpc.peer_disconnected.connect([this](int id) { on_peer_disconnected(id); });
    _rpc.connected_to_server.connect([this] { on_connected_to_server(); });
    _rpc.connection_failed.connect([this] { on_connection_failed(); });
    _rpc.server_disconnected.connect([this] { on_server_disconnected(); });
}

Net::~Net() = default;

// A build without NDEBUG counts as a development build whatever its arguments; with NDEBUG it
// takes "--dev". The answer picks the default host.
bool is_dev_build(const std::vector<std::string>& args) {
#ifndef NDEBUG
    (void)args;
    return true;
#else
    return has_flag(args, "dev");
#endif
}

void Net::_enter_tree() {
    // The children are made once, so a node that leaves the tree and enters it again does not get
    // a second set. Each child has its link set before add_child, and so already holds it when it
    // joins the tree.
    if (!_children_made) {
        _children_made = true;
        auto house = std::make_unique<HouseNet>();
        _house_link = std::make_unique<NetHouseLink>(*this);
        house->net = _house_link.get();
        house_net = static_cast<HouseNet*>(add_child(std::move(house)));
        auto skin = std::make_unique<SkinNet>();
        skin->net = this;
        skin_net = static_cast<SkinNet*>(add_child(std::move(skin)));
        auto fish = std::make_unique<FishNet>();
        fish->net = this;
        fish_net = static_cast<FishNet*>(add_child(std::move(fish)));
    }
    if (mode == Mode::OFF && has_flag(_config.args, "server") && !boot_server() && tree()) tree()->quit(1);
}

void Net::_exit_tree() {
    // The save comes before the transport closes, while the connections and the tables they feed
    // are still as the game left them.
    _save.save_at_stop();
    _rpc.close_transport();
}

// Nothing is changed until the port is listening, so a failed call leaves the mode OFF and may be
// tried again. A node that already runs in either mode refuses.
bool Net::start_server(int port) {
    if (mode != Mode::OFF) return false;
    std::unique_ptr<engine::NetTransport> t = _config.listen(port);
    if (!t) return false;
    _rpc.set_transport(std::move(t));
    server_port = port;
    mode = Mode::SERVER;
    make_join_stream();
    make_server_ships();
    return true;
}

// Checks every option before opening the port, and opens the port before loading the world, so a
// refused start does not touch the world tables. Each failure sets _boot_failed, and _enter_tree
// then asks the tree to quit with code 1.
bool Net::boot_server() {
    const std::vector<std::string>& args = _config.args;
    int64_t port = PORT;
    std::optional<std::string> port_text = option(args, "port");
    if (auto v = option(args, "seed")) world_seed = number_of(*v);
    if (auto v = option(args, "world")) world_file = std::filesystem::path(*v);
    // A port that is not a whole number from 1 to 65535 is refused, not read
    // as 0: the system would pick some port nobody can be told.
    if (port_text && !port_number(*port_text, port)) {
        log_error(strf("[net] не удалось занять порт %s: нужно целое число от 1 до 65535",
                       Utf8Text::escape_controls(*port_text).c_str()));
        _boot_failed = true;
        return false;
    }
    // A second server on the machine serves its own page on a port of its own.
    if (std::optional<std::string> admin = option(args, "admin-port")) {
        int64_t admin_port = 0;
        if (!port_number(*admin, admin_port)) {
            log_error(strf("[net] --admin-port=%s: нужно целое число от 1 до 65535",
                           Utf8Text::escape_controls(*admin).c_str()));
            _boot_failed = true;
            return false;
        }
        _config.admin_port = int(admin_port);
    }
    if (!start_server(int(port))) {
        log_error(strf("[net] не удалось занять порт %lld", (long long)port));
        _boot_failed = true;
        return false;
    }
    // The weather phases need not repeat between runs.
    _clock = std::make_unique<SkyClock>(int64_t(_config.unix_clock() * 1000.0));
    // The other factor gives the bolts a different number from the sky clock's at the same moment:
    // at Unix time 1000 s the clock gets 1000000 and the bolts 977000.
    _bolts = std::make_unique<BoltSchedule>(int64_t(_config.unix_clock() * 977.0));
    // The saved tables come first: the ships are told only once they are loaded, and the town is
    // seeded over them.
    load_world();
    if (_ships) _ships->loaded();
    seed_town();
    log_info(strf("[net] сервер слушает порт %lld, зерно мира %lld", (long long)port, (long long)world_seed));
    if (tree()) tree()->change_scene(std::make_unique<ServerScene>());
    return true;
}

// Looked up afresh at each call, so a change of scene leaves no old pointer behind. Callers must
// expect null: on the server, in the menu, or before the scene is up.
engine::Node* Net::world_node() const {
    if (mode != Mode::CLIENT || !tree() || !tree()->current_scene()) return nullptr;
    return tree()->current_scene()->find_child("World");
}

// Peer 0 means everyone only on the server; on a client, and for a named peer, the call goes
// straight to the remote-call layer.
bool Net::send(int peer, std::string_view name, NetArgs args) {
    if (peer != 0 || !is_server()) return _rpc.call(peer, NetCatalog::NET, name, std::move(args));
    // A broadcast reaches the players let in: a connection still waiting for
    // its login's verdict (and perhaps about to be refused) hears nothing of
    // the others' moves, chests or chat.
    std::vector<int> in;
    in.reserve(peers.size());
    for (const auto& [id, e] : peers) in.push_back(id);
    return _rpc.call_each(in, NetCatalog::NET, name, std::move(args));
}

// Counts open connections, including those still logging in, so it can be larger than the roster.
// On a client it is 0.
int Net::connected_peers() const {
    const engine::NetTransport* t = _rpc.transport();
    return t && t->is_server() ? int(t->peers().size()) : 0;
}

// The order matters: the budget for requests of every kind is charged first, even to a sender not
// yet in the roster, and the tighter one only to a counted request that passed the rest.
bool Net::admit_request(bool counted, bool before_login) {
    if (!is_server()) return false;
    const int from = sender_id();
    if (!_any_count.allow(from)) return false;
    if (!before_login && !peers.count(from)) return false;
    return !counted || _ask_count.allow(from);
}

// Names must match the catalogue's exactly, because register_handlers walks the catalogue and
// looks each name up here; an entry without a catalogue row is never attached.
const Net::HandlerRow Net::REQUEST_HANDLERS[] = {
    {"z1_version", &Net::srv_version},
    {"hello", &Net::srv_hello},
    {"push", &Net::srv_push},
    {"voice_up", &Net::srv_voice_up},
    {"z2_ask_bolt_clear", &Net::srv_ask_bolt_clear},
    {"ask_world", &Net::srv_ask_world},
    {"ask_shot", &Net::srv_ask_shot},
    {"ask_pvp_shot", &Net::srv_ask_pvp_shot},
    {"ask_pvp", &Net::srv_ask_pvp},
    {"ask_contacts", &Net::srv_ask_contacts},
    {"ask_mail", &Net::srv_ask_mail},
    {"ask_mail_send", &Net::srv_ask_mail_send},
    {"ask_ship_build", &Net::srv_ask_ship_build},
    {"ask_ship_seat", &Net::srv_ask_ship_seat},
    {"push_ship", &Net::srv_push_ship},
    {"ask_ship_release", &Net::srv_ask_ship_release},
};

const Net::HandlerRow Net::ANSWER_HANDLERS[] = {
    {"welcome", &Net::cli_welcome},
    {"peer_here", &Net::cli_peer_here},
    {"peer_gone", &Net::cli_peer_gone},
    {"rejected", &Net::cli_rejected},
    {"sync", &Net::cli_sync},
    {"z3_put_back", &Net::cli_put_back},
    {"world_clock", &Net::cli_world_clock},
    {"z2_bolt", &Net::cli_bolt},
    {"voice_down", &Net::cli_voice_down},
    {"shot_fx", &Net::cli_shot_fx},
    {"pvp_hurt", &Net::cli_pvp_hurt},
    {"contacts_list", &Net::cli_contacts_list},
    {"mail_thread", &Net::cli_mail_thread},
    {"mail_in", &Net::cli_mail_in},
    {"server_wiped", &Net::cli_server_wiped},
    {"put_ship", &Net::cli_put_ship},
    {"ship_sync", &Net::cli_ship_sync},
    {"ship_gone", &Net::cli_ship_gone},
    {"ship_seat", &Net::cli_ship_seat},
    {"z3_ship_carry", &Net::cli_ship_carry},
};

// Walks the catalogue rather than the tables, so the direction, the limit and the deferral of a
// message come from its row. This node's own table is searched before the shared world's, and wins
// if both hold a name.
void Net::register_handlers() {
    auto find = [](std::span<const HandlerRow> rows, std::string_view name) -> Handler {
        for (const HandlerRow& r : rows)
            if (r.name == name) return r.handler;
        return nullptr;
    };
    auto find_any = [&find](std::span<const HandlerRow> a, std::span<const HandlerRow> b, std::string_view name) {
        const Handler h = find(a, name);
        return h ? h : find(b, name);
    };
    for (size_t i = 0; i < NetCatalog::size(); ++i) {
        const NetCatalog::Row& row = NetCatalog::rows()[i];
        if (row.path != NetCatalog::NET) continue;
        if (row.dir == NetCatalog::Dir::ToServer) {
            // These two messages arrive before their sender is in the roster, so they alone skip
            // that test; they are still counted.
            const bool login = row.name == "z1_version" || row.name == "hello";
            const Handler h = find_any(REQUEST_HANDLERS, world_requests(), row.name);
            // The row is captured by reference, so the catalogue's table must outlive the
            // handlers. A request without a handler is still charged to its sender's budget.
            _rpc.set_handler(row.path, row.name, [this, &row, login, h](const NetArgs& args) {
                if (admit_request(row.limit, login) && h) (this->*h)(args);
            });
        } else {
            const Handler h = find_any(ANSWER_HANDLERS, world_answers(), row.name);
            // Kept by name so that a message held back for the World can find its handler again
            // when it is replayed.
            if (h) _answer_by_name[row.name] = h;
            _rpc.set_handler(row.path, row.name, [this, h, &row](const NetArgs& args) {
                // Answers only ever matter to a client, and only from the
                // server; what arrives before the World exists waits for it.
                if (mode != Mode::CLIENT || !h || sender_id() != engine::NetTransport::SERVER_ID) return;
                if (row.deferred && _defer_until_world(row.name, args)) return;
                (this->*h)(args);
            });
        }
    }
}

void Net::_process(double delta) {
    _rpc.poll();
    if (mode != Mode::OFF) {
        // With 0.005 s left, a 0.020 s frame brings this to -0.015; the tick runs and the next
        // countdown starts at about 0.0517 s instead of 0.0667 s.
        _send_left -= delta;
        // The tolerance keeps sixty frames of 1/60 s at exactly 15 ticks
        // despite rounding in the subtraction.
        if (_send_left <= 1e-9) {
            // The overshoot is carried into the next countdown, so frames that
            // sleep a little past 1/60 s still give 15 ticks a second. A frame
            // longer than a tick gives one tick: missed ticks are not caught
            // up. The first tick starts the count; the time before it is no
            // overshoot.
            const bool first = _server_ticks == 0 && _client_ticks == 0;
            _send_left = !first && _send_left + TICK > 0.0 ? _send_left + TICK : TICK;
            if (is_server())
                server_tick();
            else if (mode == Mode::CLIENT)
                client_tick();
        }
    }
    // Flushing after the tick lets what it queued leave in the same frame.
    _rpc.flush();
}

void Net::send_bolts(double step) {
    if (!_clock || !_bolts) return;
    std::vector<BoltPlayer> players;
    // A peer has no planet until its first state row, and until then takes no part in the choice
    // of strikes and is sent none.
    for (const auto& [id, e] : peers)
        if (e.planet) players.push_back({id, int(*e.planet), glm::dvec3(e.pos)});
    for (const ScheduledBolt& b : _bolts->tick(step, now(), *_clock, players))
        for (const auto& [id, e] : peers)
            if (e.planet && *e.planet == b.planet)
                send(id, "z2_bolt", {NetValue(int64_t(b.planet)), NetValue(b.id), NetValue(glm::vec3(b.dir)),
                                     NetValue(int64_t(b.by))});
}

void Net::srv_ask_bolt_clear(const NetArgs& a) {
    // Cells a strike's owner cleared: only for a bolt made for it on that
    // planet within the last 40 s, at most 200 whole cells, each near the
    // strike, outside the spawn guard and outside every claim.
    const int from = sender_id();
    const int64_t planet = a[0].as_int(-1);
    const engine::NetInt32s* cells = a[2].int32s();
    if (!_bolts || !cells || planet < 0 || planet >= PLANET_COUNT) return;
    const ScheduledBolt* bolt = _bolts->find(a[1].as_int(-1), from, int(planet), now());
    // Cells come as a flat list of four numbers each: face, i, j, y. So 800 numbers are 200 cells,
    // and 801 refuse the whole request, whereas a bad cell below is skipped and the others still
    // count.
    if (!bolt || cells->size() % 4 != 0 || cells->size() / 4 > 200) return;
    for (size_t k = 0; k < cells->size(); k += 4) {
        const GridCell c{(*cells)[k], (*cells)[k + 1], (*cells)[k + 2], (*cells)[k + 3]};
        if (!Geom::valid_face(c.face) || c.i < 0 || c.j < 0 || c.i >= Geom::COLS || c.j >= Geom::COLS) continue;
        // Layer 0 is left out, so the lowest blocks cannot be cleared by a strike.
        if (c.y < 1 || c.y >= Geom::LAYERS) continue;
        const glm::dvec3 centre = Geom::block_center(c.face, c.i, c.j, c.y);
        const double r = glm::length(centre);
        // Angle times radius is the distance along the surface: at a radius of 2000 m, 0.004 rad
        // is 8 m and passes, 0.006 rad is 12 m and does not. The clamp matters because rounding
        // can push the dot product past 1, where acos gives NaN, and NaN would slip through the
        // test for more than 10 m.
        const double angle = std::acos(std::clamp(glm::dot(centre / r, bolt->dir), -1.0, 1.0));
        if (angle * r > 10.0 || SpawnGuard::contains(centre) || claim_owner(int(planet), centre) != 0) continue;
        // The edit goes into the journal that is saved and marks the world dirty. The sender is
        // left out of the relay, since it reported these cells as already cleared.
        world.edits[int(planet)][c] = Vox::AIR;
        _save.mark_dirty();
        for (const auto& [id, e] : peers)
            if (id != from)
                send(id, "put_block", {NetValue(planet), NetValue(c.face), NetValue(c.i), NetValue(c.j), NetValue(c.y),
                                       NetValue(int(Vox::AIR))});
    }
}

void Net::server_tick() {
    ++_server_ticks;
    // Jobs count in nominal ticks, not measured time, so a server that runs slow stretches their
    // periods instead of skipping runs.
    const double step = TICK;
    auto due = [&](ServerJob job) { return _server_jobs.due(size_t(job), step); };
    watch_logins();
    if (_join) _join->tick();
    if (due(ServerJob::FLOOD_RESET)) {
        _ask_count.clear();
        _any_count.clear();
        _shot_count.clear();
        _blow_pace.clear();
        _gone_relays.clear();
        _shot_pace.clear();
        _mob_pace.clear();
    }
    _save.collect_save(false);
    // The countdown is asked before the dirty flag, so it keeps running while there is nothing to
    // save; swapping the two would stop it on a clean world.
    if (due(ServerJob::SAVE) && _save.dirty()) _save.autosave();
    if (_clock) {
        // Only a new day marks the world dirty. Marking every advance would have an idle server
        // write its file every save period.
        const int64_t day = _clock->day;
        _clock->advance(step);
        if (_clock->day != day) _save.mark_dirty();
    }
    if (due(ServerJob::CLOCK_BROADCAST) && _clock)
        send(0, "world_clock", {NetValue(_clock->time_of_day), NetValue(_clock->wx), NetValue(_clock->day)});
    send_bolts(step);
    if (due(ServerJob::DROP_SWEEP)) _sweep_drops();
    if (due(ServerJob::SAPLINGS)) {
        _tick_saplings();
        // The pots get a whole second per run of this job, not the tick's step, so this number and
        // the job's period must change together.
        _tick_pots(1.0);
    }
    const bool mob_hand = due(ServerJob::MOB_HAND);  // mobs go to the nearest players
    // 12-13: mob and ship relays run while any are held or moved.
    if (_ships) _ships->sync();
    if (house_net) house_net->server_tick(step);
    if (due(ServerJob::MUTE_CHECK)) check_silent_players();
    if (due(ServerJob::ONLINE_SAMPLE)) {
        // Keeps the latest ONLINE_MAX samples and drops the oldest; connections still logging in
        // are counted as well.
        online_log.emplace_back(_config.unix_clock(), connected_peers());
        while (online_log.size() > size_t(ONLINE_MAX)) online_log.pop_front();
    }
    if (connected_peers() > 0) relay_states();
    _mobs->server_tick(mob_hand);
}

void Net::client_tick() {
    ++_client_ticks;
    engine::NetTransport* t = _rpc.transport();
    // The silence watch starts only once something has been heard. Any growth of the received byte
    // count renews it, even when no message reached a handler.
    if (last_heard > 0.0 && t) {
        const uint64_t rx = t->received_bytes();
        if (rx != _rx_bytes) last_heard = now();
        _rx_bytes = rx;
    }
    if (silence() > SILENCE_LOST) {
        lose_connection(strf("Сервер не отвечает %d с", int(SILENCE_LOST)));
        return;
    }
    show_account_notice();
    // Held-back messages are replayed as soon as the World exists, before the steps below that
    // need a live connection.
    if (World* w = client_world()) {
        w->blocks().expire_awaits();
        _flush_pending_world();
    }
    if (!t || !t->is_connected()) return;
    if (_client_jobs.due(size_t(ClientJob::KIT_PUSH), TICK)) push_kit();
    // The local player of a new game scene is bound as soon as it exists.
    if (!_local.get()) {
        // The hero is looked for beside the World first, then inside it.
        if (engine::Node* w = world_node()) {
            engine::Node* p = w->parent() ? w->parent()->find_child("Player") : nullptr;
            if (!p) p = w->find_child("Player");
            if (auto* hero = dynamic_cast<Player*>(p)) attach_local_player(hero);
        }
    }
    // A negative time means no kit has been stamped yet, so this runs once per kit arrival;
    // place_on_login measures its wait from the time set here.
    if (!_kit.empty() && _kit_at < 0.0) {
        _kit_at = now();
        if (Player* p = local_hero(); p && !_kit_applied) apply_kit(*p);
    }
    // Placing comes before the push, so the state row of this tick already carries the spot the
    // hero was put on.
    place_on_login();
    push_state();
    _figures.refresh(shown_planet());
    _mobs->client_tick();
    _push_ships();
}

void Net::send_world(int peer, int only_planet) {
    // The join stream delivers the world's tables over later ticks, as server_tick drives it; the
    // ships and the unopened crashes are sent here at once.
    if (_join) _join->start(peer, only_planet);
    // Every ship of every planet goes with it.
    if (_ships) _ships->send_ships(peer);
    _send_crashes(peer);
}
