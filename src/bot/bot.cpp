/*
 * Runs one bot as a scene node: it sets up the bot's helpers, joins a server or takes over the
 * local player, and then steps the bot once a frame. tick is a ladder of gates (leaving, waiting
 * for the join, finding the hero and world, landing on the floor), and each returns early, so the
 * code below a gate may rely on what it checked. Signals from the network and the quit file end in
 * quit, whose code tells the outcome: 0 for a planned exit, 2 for a failed join, 3 for a taken
 * name or a lost link.
 */
#include "bot/bot.h"

#include <chrono>
#include <cstdio>

#include <glm/geometric.hpp>


#include "bot/bot_diary.h"
#include "bot/bot_builder.h"
#include "bot/bot_house.h"
#include "bot/bot_pager.h"
#include "bot/bot_requests.h"
#include "bot/bot_voice.h"
#include "bot/bot_shared.h"
#include "creatures/safe_spawn.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "frontend/settings.h"
#include "frontend/skins.h"
#include "items/items.h"
#include "net/net.h"
#include "net/skin_net.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "player/hero_life.h"
#include "player/player.h"
#include "sky/ship.h"
#include "world/world.h"
#include "world/world_blocks.h"
#include "engine/physics/character_body.h"

namespace {

// Monotonic, so frame gaps measured with it do not jump when the system time is adjusted.
double steady_ms() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Wall-clock time, which other processes can compare with their own; the pod's age in publish is
// measured by it.
double unix_seconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

Bot::Bot(BotOptions options, BotLinks links, int64_t seed)
    : engine::Node("Bot"), _o(std::move(options)), _links(std::move(links)), _rng(seed) {
    // The fallbacks come before the frame trace and the shared board are given the clocks: an
    // empty std::function throws when it is called.
    if (!_links.clock_ms) _links.clock_ms = steady_ms;
    if (!_links.unix_clock) _links.unix_clock = unix_seconds;
    _trace = BotFrameTrace(BotFrameTrace::limit_from_env(), _links.clock_ms);
    _body.input = _links.input;
    // The lookup goes through _world at the time of the call, so the path finder follows a change
    // of world; without a world every cell reads as 0.
    _pathf = std::make_unique<BotPath>([this](int f, int i, int j, int y) {
        return _world ? _world->get_block_ijy(f, i, j, y) : 0;
    });
    _pathf->safe_ground = [this](const glm::dvec3& p) { return _world && SafeSpawn::in_safe_spawn(*_world, p); };
    _board = std::make_unique<BotShared>(
        _links.user_dir / "bots", _links.unix_clock, [this] { return _now; });
    _board->write = _files->road();
    _requests = std::make_unique<BotRequests>(*this);
    _builder = std::make_unique<BotBuilder>(*this, _shelters, _work);
    for (const char* k : {"dug", "placed", "walks", "jumps", "no_path", "arrived", "trees", "crafted", "fails", "kills",
                          "deaths", "eaten"})
        stats[k] = 0;
}

Bot::~Bot() = default;

std::string Bot::server_key() const { return _o.offline ? "offline" : _o.host; }

std::string Bot::account_file_name() const {
    return BotSetup::account_file_name(_o.bot_name, _o.host, Net::HOST_DEV);
}

// Without a world the answer is 0, which looks the same as planet 0, so tick and publish ask only
// after checking _world.
int Bot::planet_index() const { return _world ? _world->blocks().planet_index() : 0; }

// ---------------------------------------------------------------- the log

void Bot::log(const std::string& text) {
    // The text is also input for BotDiary::note_of, which may turn it into a pager note, so
    // rewording a message can change the notes. Lines logged before the pager exists make none.
    engine::log_info(engine::strf("[bot %s] %s", _o.bot_name.c_str(), text.c_str()));
    if (_pager)
        if (const std::string n = BotDiary::note_of(text, _o.female); !n.empty()) _pager->note(n);
}

// The key alone decides: a different text under the same key is held back too until `every`
// seconds of bot time have passed. The first use of a key is logged at once.
void Bot::log_once(const std::string& key, const std::string& text, double every) {
    auto it = _said.find(key);
    if (it != _said.end() && _now - it->second < every) return;
    _said[key] = _now;
    log(text);
}

// ---------------------------------------------------------------- start-up

void Bot::_ready() { _start_up(); }

int Bot::skin() const { return Skins::for_bot(_o.bot_name, _o.role, _o.female); }

// An empty name is never a bot. The bot's own name, the names its voice node knows and the
// built-in list are tried before the shared board is asked.
bool Bot::is_bot_name(const std::string& nick) {
    if (nick.empty()) return false;
    if (nick == _o.bot_name) return true;
    if (_voice && _voice->bot_names.count(nick)) return true;
    for (std::string_view n : BotSetup::NAMES)
        if (n == nick) return true;
    return _board->is_bot(nick);
}

namespace {

// --talk= when given, else the service on this machine.
std::string talk_host(const BotOptions& o) { return o.talk_host.empty() ? std::string(TalkHttp::HOST) : o.talk_host; }
// A port of zero or less counts as not given.
int talk_port(const BotOptions& o) { return o.talk_port > 0 ? o.talk_port : TalkHttp::PORT; }

}  // namespace

// Needs a network link, its own or the shared one, and does nothing on a second call. The node
// tree owns the pager; _pager is only a plain pointer to it.
void Bot::_make_pager() {
    HudNet* net = _links.pager_net ? _links.pager_net : _links.net;
    if (_pager || !net) return;
    TalkCall talk = _links.talk ? _links.talk : TalkHttp::make(talk_host(_o), talk_port(_o), PagerSite::TIMEOUT_S);
    PagerSite::Call site = _links.site_call ? _links.site_call : PagerSite::make();
    _pager = static_cast<BotPager*>(
        add_child(std::make_unique<BotPager>(*this, *net, std::move(talk), std::move(site), _links.site, _o.forum_on)));
}

void Bot::_make_voice() {
    // Either a network link or a supplied talk call is enough for a voice node, but only with a
    // link is it registered with the voice chat below.
    if (_voice || (!_links.net && !_links.talk)) return;
    TalkCall call = _links.talk ? _links.talk : TalkHttp::make(talk_host(_o), talk_port(_o));
    _voice = static_cast<BotVoice*>(add_child(std::make_unique<BotVoice>(*this, std::move(call), _o.voice_off)));
    _requests->voice = _voice;
    if (_links.net) _links.net->voice_chat().set_voice(_voice);
}

void Bot::_start_up() {
    if (Settings* s = _links.settings) {
        // In memory only: a bot never writes the settings file.
        s->set_v("render_distance", int64_t(3));
        s->set_v("clouds", false);
        s->set_v("shadows", false);
    }
    if (_links.set_max_fps) _links.set_max_fps(double(_o.fps));
    _make_voice();
    // Made before the first log call below, since log passes notes on only once _pager is set.
    _make_pager();
    const std::string title(BotSetup::title(_o.role));
    if (_o.offline || !_links.net) {
        // A bot with no link is marked offline whatever its options said, so that server_key, the
        // heartbeat and the quit sequence take the same branch.
        _o.offline = true;
        log(engine::strf("без сети: управляю игроком этой игры, профессия %s", title.c_str()));
        if (_links.open_menu) _links.open_menu();
        return;
    }
    Net& net = *_links.net;
    if (_o.host.empty()) _o.host = Net::HOST_DEV;
    net.account_file = _links.user_dir / account_file_name();
    // The handlers are connected before join is called, because a join that fails at once would
    // otherwise report to nobody.
    net.connected.connect(alive_token(), [this] { _on_joined(); });
    net.connect_failed.connect(alive_token(), [this](std::string why) { _on_failed(why); });
    net.disconnected.connect(alive_token(), [this] { _on_lost(); });
    // The server names who hurt the hero: the one record a bot trusts for it.
    net.pvp_hurt_received.connect(alive_token(),
                                  [this](double, std::string who, glm::dvec3) { _requests->on_hurt(who); });
    if (net.skin_net) {
        const int skin = Skins::for_bot(_o.bot_name, _o.role, _o.female);
        net.skin_net->my_skin = skin;
        // The lambda keeps the number itself, so it does not depend on the bot still existing.
        net.skin_net->setting_skin = [skin] { return skin; };
    }
    log(engine::strf("захожу на %s:%d как «%s», профессия %s", _o.host.c_str(), _o.port, _o.bot_name.c_str(),
                      title.c_str()));
    // Set before join: _on_failed may run inside that call and zero it, and a later assignment
    // would start the wait again.
    _join_wait = JOIN_WAIT;
    // A join that fails at once (a host that is no address) reports through
    // connect_failed before the wait starts; it has quit already then.
    if (!net.join(_o.host, _o.port, _o.bot_name) && !quit_requested()) _reject_quit("Неверный адрес");
}

// ---------------------------------------------------------------- joining

void Bot::_on_joined() {
    if (quit_requested()) return;
    _join_wait = 0.0;
    log("сервер принял, загружаю мир");
    if (_links.settings) _links.settings->set_v("load_on_start", false);
    if (_links.open_game) _links.open_game();
}

void Bot::_on_failed(const std::string& reason) {
    if (quit_requested()) return;
    _join_wait = 0.0;
    _reject_quit(reason);
}

// The exit code depends on the wording: a reason containing "занято" (taken) gives 3 and the
// request to rename the profile, any other reason gives 2. A change to that word in the reason
// changes the code.
void Bot::_reject_quit(const std::string& text) {
    log("не пустили: " + text);
    if (text.find("занято") != std::string::npos) {
        log(engine::strf("ОТЧЁТ: имя «%s» занято на сервере - профиль надо переименовать", _o.bot_name.c_str()));
        quit(3);
        return;
    }
    quit(2);
}

void Bot::_on_lost() {
    if (quit_requested()) return;
    // _quit_check sets _quitting before it leaves the server, so this loss was expected and ends
    // with 0. Without the flag it is reported as a dropped connection and ends with 3.
    if (_quitting) {
        quit(0);
        return;
    }
    const std::string why = _links.net ? _links.net->lost_reason : std::string();
    log(engine::strf("связь потеряна: %s (самый долгий кадр за последние секунды: %d мс)", why.c_str(),
                      int(_worst_ms)));
    quit(3);
}

void Bot::quit(int code) {
    if (quit_requested()) return;
    // The controls are let go first, so the hero is not left with a key held down while the
    // program ends.
    _body.release_all();
    log(engine::strf("выхожу (%d)", code));
    // The log is whole before the program ends with the code.
    std::fflush(stdout);
    std::fflush(stderr);
    _exit_code = code;
    if (_links.quit) _links.quit(code);
}

// ---------------------------------------------------------------- every frame

void Bot::tick(double delta) {
    if (quit_requested()) return;
    // The bot's own clock, a sum of frame times. log_once measures by it and the board is given
    // it.
    _now += delta;
    // A hero or world freed by a scene change is forgotten before anything reads it.
    if (_p && (!_p_ref.get() || !_world_ref.get())) {
        // All three are cleared together, so the check further down sends tick back to
        // _find_player and not on with half a pair.
        _p = nullptr;
        _world = nullptr;
        _body.player = nullptr;
    }
    _quit_check(delta);
    // _quit_check may have just called quit, and nothing below may run after that.
    if (quit_requested()) return;
    const double ms = _links.clock_ms();
    // Negative until the first tick has passed, so the first frame, which has no predecessor,
    // gives no gap.
    if (_last_tick >= 0.0) {
        _worst_ms = std::max(_worst_ms, ms - _last_tick);
        _trace_frame(ms - _last_tick);
    }
    _last_tick = ms;
    // Opened only after _trace_frame has closed the previous frame, so the time of this tick
    // counts towards the new one.
    BotFrameTrace::Scope traced(_trace, "bot");
    _heartbeat(delta);

    if (_join_wait > 0.0) {
        Net* net = _links.net;
        if (net && !net->last_reject.empty()) {
            // Copied before the original is cleared: the rejection is handled once, and its text
            // is still needed for the report.
            const std::string text = net->last_reject;
            net->last_reject.clear();
            _join_wait = 0.0;
            _reject_quit(text);
            return;
        }
        _join_wait -= delta;
        if (_join_wait <= 0.0) {
            _join_wait = 0.0;
            log("сервер не ответил");
            quit(2);
        }
        return;
    }
    if (!_p || !_world) {
        // The search takes this frame; the steps below begin on the next one at the earliest.
        _find_player();
        return;
    }
    if (!_started) {
        // Start-up waits until the hero stands on a floor, because the eye height is measured from
        // the cell under it. If no cell is found there, the measuring is skipped.
        if (!_p->body() || !_p->body()->is_on_floor()) return;
        _started = true;
        _last_pos = _p->position_d();
        const GridCell st = _ground.stand_now();
        if (st != BotPath::NO_CELL) _body.measure_eye(BotHouse::floor_point(st));
        log(engine::strf("я в мире, глаза на высоте %.2f м", _body.eye_h()));
        enter("idle");
        return;
    }
    _pub_t -= delta;
    if (_pub_t <= 0.0) {
        // Set, not added to, so one long frame does not lead to several publishes in a row.
        _pub_t = PUBLISH_PERIOD;
        BotFrameTrace::Scope t(_trace, "publish");
        publish();
    }
    const int planet = planet_index();
    if (planet != _planet_seen) {
        // The first planet after start-up is no change.
        if (_planet_seen >= 0) _new_planet();
        _planet_seen = planet;
    }
    // In the seat or standing through a flight, only a snack and the state itself.
    if (_in_flight()) _snack(delta);
    // Death ends what was asked and any deal.
    if (_p->health() <= 0.0) _requests->clear();
    // While face_hold returns true it has the frame to itself: neither the thinking nor the drop
    // check runs.
    if (_requests->face_hold(delta)) return;
    _think(delta);
    _mind_the_drop();
}

void Bot::_trace_frame(double gap_ms) {
    if (!_trace.on()) return;
    // What the bot cannot time itself: the game's whole last step and its physics catching up.
    const engine::SceneTree* t = tree();
    const std::string outside =
        t ? engine::strf("дерево %.1f мс, шагов физики %d", t->last_frame_ms(), t->last_physics_steps()) : std::string();
    // An empty line means the frame gave nothing to report.
    if (const std::string line = _trace.end_frame(gap_ms, outside); !line.empty()) log(line);
}

void Bot::_find_player() {
    // Cleared first, so a search that fails leaves no hero and no world. Below, the two are taken
    // together or not at all.
    _p = nullptr;
    _world = nullptr;
    _body.player = nullptr;
    if (!_links.find_player) return;
    auto [p, w] = _links.find_player();
    if (!p || !w) return;
    _p = p;
    _world = w;
    // A raw pointer cannot tell that its object was freed; tick asks these references each frame
    // instead.
    _p_ref = p;
    _world_ref = w;
    _body.player = p;
    p->life().bot_hands = true;
}

void Bot::_note_timeline(double delta) {
    if (!_started || !_p) return;
    // A walk is named by what it leads to: "goto>chop" is wood, "goto>dig" earth.
    const std::string doing = state == "goto" && !_walker.after().empty() ? state + ">" + _walker.after() : state;
    // The mode is added after a slash: walking to chop in mode "gun" is booked as "goto>chop/gun",
    // apart from the same walk without a mode.
    _timeline.add(_mode.empty() ? doing : doing + "/" + _mode, delta);
    if (!_timeline.due()) return;
    const int built = _builder->built();
    // The signed number is the change since the last report: 40 blocks then and 52 now print +12.
    log(engine::strf("ОТЧЁТ: время за %.0f мин: %s; дом %d/%d (%+d)", _timeline.total_seconds() / 60.0,
                      _timeline.summary().c_str(), built, int(_builder->cells().size()), built - _timeline_built));
    _timeline_built = built;
    _timeline.clear();
}

void Bot::_heartbeat(double delta) {
    // Runs before the beat timer's early return, so the timeline gets every frame's time and not
    // just one frame a beat.
    _note_timeline(delta);
    _beat_t += delta;
    ++_beat_frames;
    if (_beat_t < BEAT_PERIOD) return;
    // Divided by the time that really passed, not by BEAT_PERIOD, so a beat that ends late stays
    // right: 300 frames in 10.2 s print as 29.
    const double fps = _beat_frames / _beat_t;
    _beat_t = 0.0;
    _beat_frames = 0;
    if (!_o.offline && _links.net)
        log(engine::strf("кадров %d, пинг %d мс, тишина %.1f с, худший кадр %d мс", int(fps + 0.5),
                          _links.net->ping_ms(), _links.net->silence(), int(_worst_ms)));
    if (_started && _p && _world) {
        const std::string mode = _mode.empty() ? "" : "/" + _mode;
        // Relative to the house site; a bot without one says "-".
        std::string rel = "-";
        // The offset is given only on the site's own face, since i and j of different faces do not
        // compare. With the site at 100,40,12 and the bot at 103,38,12 it reads "3,-2,0".
        const GridCell st = _ground.stand_now();
        const GridCell& site = _builder->site();
        if (_builder->has_site() && st != BotPath::NO_CELL && st.face == site.face)
            rel = engine::strf("%d,%d,%d", st.i - site.i, st.j - site.j, st.y - site.y);
        log(engine::strf("%s %s/%s%s, здоровье %.0f, сытость %.0f, еды %d, дом %d/%d, %s; у дома %s", _o.role.c_str(),
                          job.c_str(), state.c_str(), mode.c_str(), _p->health(), _p->hunger(), _food_pieces(),
                          _builder->built(), int(_builder->cells().size()), _inv_text().c_str(), rel.c_str()));
    }
    // Each beat reports its own worst frame, and _on_lost, which reads the same value, covers the
    // time since the last beat.
    _worst_ms = 0.0;
}

// Lists only the items in SHOWN, in that order, and leaves out those the bot has none of. Anything
// else it carries does not appear, so an empty text does not mean an empty inventory.
std::string Bot::_inv_text() const {
    static constexpr ItemId SHOWN[] = {
        Vox::LOG,          Vox::PLANKS,        Vox::COBBLE,     Vox::SAND,      Vox::GLASS,
        Vox::DIRT,         Items::POTATO,        Items::APPLE,      Items::BED,       Items::SAPLING,
        Items::IRON_INGOT,   Items::COPPER_INGOT,  Items::GOLD_INGOT, Items::METAL_FRAGMENT, Items::CHIP,
        Items::HULL_PLATE,   Items::HULL_BLUEPRINT, Vox::IRON_ORE,  Vox::COPPER_ORE, Vox::GOLD_ORE};
    std::string out;
    for (ItemId item : SHOWN) {
        const int n = _crafter.count(item);
        if (n <= 0) continue;
        if (!out.empty()) out += ", ";
        out += engine::strf("%s %d", std::string(Items::name_of(item)).c_str(), n);
    }
    return out;
}

// ---------------------------------------------------------------- the quit file

void Bot::_quit_check(double delta) {
    // The running sequence: close the link, then leave.
    if (_close_in >= 0.0) {
        // A negative timer means its stage is not running. _close_in runs first, then _exit_in,
        // and the quit file is not looked at again once either has started.
        _close_in -= delta;
        if (_close_in < 0.0) {
            // Set before leave, so a disconnect reported from inside that call already counts as
            // planned. _on_lost may then quit before _exit_in runs out.
            _quitting = true;
            if (_links.net && !_o.offline) _links.net->leave();
            _exit_in = EXIT_AFTER;
        }
        return;
    }
    if (_exit_in >= 0.0) {
        _exit_in -= delta;
        if (_exit_in < 0.0) quit(0);
        return;
    }
    if (_o.quit_file.empty()) return;
    _quit_t -= delta;
    if (_quit_t > 0.0) return;
    _quit_t = QUIT_PERIOD;
    // With an error code the file calls do not throw, and a path that cannot be checked reads as
    // no file.
    std::error_code ec;
    if (!std::filesystem::exists(_o.quit_file, ec)) return;
    // A bot in the middle of a fight, a flight or a ride finishes it first.
    const bool busy = _started && (_mode == "gun" || _mode == "fight" || _mode == "flee" || _mode == "flee_guard" ||
                                   _mode == "flee_fire" || state == "ride" || state == "board");
    // The waits are added up one polling period at a time. Once they reach QUIT_WAIT_MAX the bot
    // leaves even in the middle of a fight or a ride.
    if (busy && _quit_wait < QUIT_WAIT_MAX) {
        _quit_wait += QUIT_PERIOD;
        log_once("quitwait", "смена: доделаю дело и выйду");
        return;
    }
    log("смена: ухожу из игры");
    // Removed once the order is taken, or a bot started later with the same path would leave as
    // well.
    std::filesystem::remove(_o.quit_file, ec);
    _body.release_all();
    // The kit and the last record go out now, while the link is still up; it closes only after
    // CLOSE_AFTER.
    if (_started && _links.net && !_o.offline) static_cast<HudNet*>(_links.net)->link_push_kit();
    if (_p && _world) publish();
    _close_in = CLOSE_AFTER;
}

// ---------------------------------------------------------------- the record

void Bot::publish() {
    // The record is built anew each time, and what does not apply is left out, so a reader must
    // take a missing key as "none".
    if (!_p || !_world) return;
    engine::Json r = engine::Json::object();
    r["name"] = _o.bot_name;
    r["role"] = _o.role;
    r["server"] = server_key();
    r["planet"] = planet_index();
    r["deaths"] = engine::Json::array();
    for (const auto& [pos, t] : _death_list) r["deaths"].push_back(engine::Json::array({BotShared::v3(pos), t}));
    r["aboard"] = state == "ride" && _ride && _ride->leg == "wait";
    if (_pager) r["forum_t"] = _pager->forum_t();
    // A falling shuttle this bot saw, while crashes are not shared (bot_pod.cpp).
    if (_pod_out && _links.unix_clock() - _pod_out->t < 120.0) {
        // Carried for 120 s after the sighting: one seen at 1000 is still in the record at 1119
        // and gone at 1120.
        engine::Json pod = engine::Json::object();
        pod["p"] = BotShared::v3(_pod_out->p);
        pod["t"] = _pod_out->t;
        pod["k"] = _pod_out->k;
        r["pod"] = pod;
    }
    // A zero vector stands for no known spot, and its squared length is the only one that is not
    // above 0.
    if (const glm::dvec3& sand = _builder->sand_spot(); glm::dot(sand, sand) > 0.0) r["sand"] = BotShared::v3(sand);
    if (_builder->has_site()) {
        const GridCell& site = _builder->site();
        r["home"] = BotShared::v3(_builder->home_center());
        r["site"] = engine::Json::array({site.face, site.i, site.j, site.y});
        engine::Json shelters = engine::Json::array();
        for (const GridCell& c : _shelters) shelters.push_back(engine::Json::array({c.face, c.i, c.j, c.y}));
        r["shelters"] = shelters;
        // The house's chests once it stands: others fetch food from them and
        // bring what this bot asks for.
        if (job == "role") {
            if (const auto chest = own_chest()) {
                r["chest"] = BotShared::v3(*chest);
                // A farmer's chest is listed a second time under its own key, so it can be told
                // from other bots' chests without reading the role.
                if (_o.role == "farmer") r["farm_chest"] = BotShared::v3(*chest);
            }
            if (const auto pub = _public_chest()) r["public_chest"] = BotShared::v3(*pub);
        }
    }
    if (_o.role == "explorer") {
        engine::Json k = engine::Json::object();
        const Ship* s = _my_ship();
        if (s) k["ship"] = BotShared::v3(s->pos());
        if (const auto chest = own_chest()) k["chest"] = BotShared::v3(*chest);
        k["ready"] = _rocket_ready || in_colony();
        k["stage"] = -1;
        // Without a boarding record the leg is empty and both flags below are false. No leg sets
        // both: "crew" and "aim" mean seated, "fly" and "landed" mean go.
        const std::string leg = _board_rec ? _board_rec->leg : std::string();
        k["seated"] = leg == "crew" || leg == "aim";
        k["go"] = leg == "fly" || leg == "landed";
        k["dest"] = _dest;
        r["rocket"] = k;
    }
    if (!_wants.empty()) {
        engine::Json w = engine::Json::object();
        // JSON object keys are strings, so the item number becomes text: item 12 with a value of 3
        // is written as "12": 3.
        for (const auto& [item, n] : _wants) w[std::to_string(item)] = n;
        r["wants"] = w;
    }
    _board->publish(r);
}
