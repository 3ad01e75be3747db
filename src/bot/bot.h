#pragma once
// Bot: a player bot. The node sits at the root of the game's tree in a
// process started with --bot; it joins a server through the network node as
// any player does, waits for the game scene, and then plays its real hero
// through the hero's own keys, mouse and operations (BotBody). It never has
// a body, a world or a bag of its own. Each frame it runs its lifecycle
// (join wait, heartbeat, quit file, records) and one step of its state
// machine; the state handlers live in bot_think.cpp, bot_walk.cpp and
// bot_craft.cpp. Everything of one bot is in this object, so two bots can
// live side by side in one test.
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "bot/goal_tries.h"
#include "bot/bot_bites.h"
#include "bot/bot_body.h"
#include "bot/bot_crafter.h"
#include "bot/bot_fitout.h"
#include "bot/bot_file_writer.h"
#include "bot/bot_foe.h"
#include "bot/bot_kite.h"
#include "bot/bot_frame_trace.h"
#include "bot/bot_ground.h"
#include "bot/bot_options.h"
#include "bot/bot_peer.h"
#include "bot/bot_path.h"
#include "bot/bot_plans.h"
#include "bot/bot_radiation.h"
#include "bot/bot_shared.h"
#include "bot/bot_timeline.h"
#include "bot/bot_walker.h"
#include "bot/food_seen.h"
#include "bot/walk_progress.h"
#include "bot/pager_site.h"
#include "bot/talk_call.h"
#include "bot/crew_rules.h"
#include "bot/rocket_rules.h"
#include "engine/core/rng.h"
#include "engine/scene/node.h"
#include "engine/scene/node_ref.h"
#include "items/contents.h"
#include "world/item_ids.h"

class BotPager;
class BotRequests;
class HudNet;
class BotVoice;
class Corpse;
class CrashedPod;
struct PlanProp;
class CreatureTag;
class BotBuilder;
class Net;
class FallingPod;
class Ship;
class SolarSystem;
class PlacedProp;
class Player;
class Settings;
class World;
namespace engine {
class Input;
}

// What the running program hands the bot (app/bot_run.cpp sets each one).
struct BotLinks {
    Net* net = nullptr;  // none offline
    Settings* settings = nullptr;
    engine::Input* input = nullptr;
    // The game scene after the server's welcome; the main menu offline.
    std::function<void()> open_game;
    std::function<void()> open_menu;
    // The game scene's hero and world, or nulls while there is none.
    std::function<std::pair<Player*, World*>()> find_player;
    // Ends the program's main loop with an exit code.
    std::function<void(int)> quit;
    // Unix seconds; milliseconds of a steady clock (frame gaps).
    std::function<double()> unix_clock;
    std::function<double()> clock_ms;
    // The user data folder: account files and the shared "bots" folder.
    std::filesystem::path user_dir;
    // The frame cap of the main loop.
    std::function<void(double)> set_max_fps;
    // The other players in the game with their last relayed places (the
    // network node's roster); none offline.
    std::function<std::vector<BotPeer>()> roster;
    // The road to the talk service; the service on 127.0.0.1:8765 when empty.
    TalkCall talk;
    // The web site's address for the pager's forum, and the road to it (the
    // real one when empty). The pager reads mail through `pager_net`, the
    // network node when that is null.
    std::string site;
    PagerSite::Call site_call;
    HudNet* pager_net = nullptr;
};

class Bot final : public engine::Node {
public:
    static constexpr double JOIN_WAIT = 12.0;
    static constexpr double QUIT_PERIOD = 5.0;
    static constexpr double QUIT_WAIT_MAX = 600.0;
    static constexpr double BEAT_PERIOD = 15.0;
    static constexpr double PUBLISH_PERIOD = 30.0;
    static constexpr double CLOSE_AFTER = 1.0;
    static constexpr double EXIT_AFTER = 0.5;
    static constexpr int HOME_PLANET = 0;

    Bot(BotOptions options, BotLinks links, int64_t seed);
    ~Bot() override;

    // --- identity
    const BotOptions& options() const { return _o; }
    std::string server_key() const;

    // --- the log
    void log(const std::string& text);
    void log_once(const std::string& key, const std::string& text, double every = 120.0);
    // Seconds of frame time since the bot started (its own clock).
    double now() const { return _now; }

    // --- lifecycle
    void quit(int code);
    int exit_code() const { return _exit_code; }
    bool started() const { return _started; }
    Player* player() const { return _p; }
    World* world() const { return _world; }
    int planet_index() const;

    // --- the state machine (bot_think.cpp)
    std::string state = "idle";
    std::string job = "home";
    std::map<std::string, int> stats;
    void enter(const std::string& s);
    void next();
    static constexpr int NEXT_DEPTH_MAX = 8;
    // The mode under way ("fight", "gun", "eat"...), empty for none.
    const std::string& mode() const { return _mode; }
    // Counts state entries: a handler that changed state changes it.
    int serial() const { return _serial; }
    // Seconds in the present state; a step that starts over resets it.
    double state_time() const { return _state_t; }
    void reset_state_time() { _state_t = 0.0; }
    // What the bot asks other players for, by item.
    const std::map<ItemId, int>& wants() const { return _wants; }
    void set_wants(std::map<ItemId, int> wants) { _wants = std::move(wants); }
private:
    std::string _mode;
    // The builder's current piece of work, which the builder holds by reference.
    std::string _work;
    int _serial = 0;
    double _state_t = 0.0;
    std::map<ItemId, int> _wants;
    void _think(double delta);
    // Decisions under way: a step that fails at once decides again from
    // inside the decision, and a chain of those rests instead of recursing.
    int _next_depth = 0;
    bool _decide();
    void _do_idle(double delta);
    bool _crew_call_open() const;
    // Not busy at a chest, a craft, a prop or a ship, nor on the way to one,
    // and in no mode: what it does now may be broken off.
    bool _between_jobs() const;
    bool _resume_trip();
public:

    // --- goals and walking (bot_walker.h, bot_walk.cpp)
    BotWalker& walker() { return _walker; }
    bool plan_path(bool new_goal, bool random_ok = true);
private:
    BotWalker _walker{*this};
    std::vector<glm::dvec3> _path;
    size_t _wp = 0;
    void _arrive();
    glm::dvec3 _pick_goal();
    glm::dvec3 _pick_goal_raw();
    void _radiation_transit();
    int _reach() const;
    // Where a path is planned from: the body, or the centre of the floor it
    // rests on when that lies beside its own column (a foot on a hole's rim).
    glm::dvec3 _path_start() const;
    void _do_walk(double delta);
    // Doors on the way (the walker's stuck check and waypoints).
    bool _open_door_near(double r);
    bool _close_door_near(double r);
    void _close_door_behind();
    bool _door_on_path() const;
public:

    // --- crafting and tools (bot_crafter.h)
    BotCrafter& crafter() { return _crafter; }

    // --- threats, radiation, hurt and death (bot_survive.cpp, bot_fight.cpp)
    engine::Node* plant_at(const GridCell& cell) const;
    // Food the bot gave up on, and the food it goes for next.
    const std::vector<engine::NodeRef>& ignored_food() const { return _ignored_food; }
    void set_food_node(engine::NodeRef food) { _food_node = std::move(food); }
    const std::vector<BotRadiation::Zone>& hot_zones();
    // Why a walk to `p` (entering `after` there) waits: "" when it may go,
    // else the line the bot says.
    std::string walk_barred(const glm::dvec3& p, const std::string& after);
private:
    // A place the bot fled from lately, which a walk keeps away from.
    bool rad_banned(const glm::dvec3& p) { return _rad.banned(p, _now); }
    // A point the searches pass over: in radiation, or where a guard would rise or shoot.
    bool in_hot(const glm::dvec3& p) { return BotRadiation::in_hot(p, hot_zones()) || guard_barred(p); }
    double _mode_t = 0.0;
    BotFoe _foe;
    glm::dvec3 _flee_from{0.0};
    bool _hit_any = false;
    // The label of the creature the last blow landed on: the scan may have
    // let go of the foe (or the foe be freed) before the fight's end line.
    std::string _hit_label;
    double _last_hit_t = 0.0;
    double _scan_t = 0.0;
    double _was_hp = 20.0;
    std::string _hurt_why;
    double _hurt_t = -1.0e9, _fall_t = -1.0e9;
    // What was wearing the health down at the last loss while alive, read
    // where it happened: after a rebirth the bed's surroundings say nothing.
    std::string _dying_why;
    double _dying_t = -1.0e9;
    // Paying a player back: who, until when, seconds of blows this fight,
    // and when the bot last counted itself square with each bot.
    int _rev_peer = -1;
    std::string _rev_nick;
    double _rev_until = 0.0, _rev_hit_t = 0.0;
    std::map<std::string, double> _rev_square;
    // How each player stands with the bot: lowered by their blows.
    // Radiation: the zones near, the flights and bans, the way out.
    BotRadiation _rad;
    std::vector<BotRadiation::Zone> _hot_cache;
    double _hot_t = -1.0e9;
    bool _hot_transit = false;
    std::vector<glm::dvec3> _flee_path;
    size_t _flee_wp = 0;
    double _flee_plan_t = -100.0;
    bool _flee_run_blocked = false;  // the straight run out met a wall
    glm::dvec3 _raid_out{0.0};
    // Death: the rebirth watch, the spots where a full bag was lost.
    bool _dead = false;
    int _deaths = 0;
    glm::dvec3 _death_pos{0.0};
    std::vector<std::pair<glm::dvec3, double>> _death_list;
    bool _corpse_pending = false;
    glm::dvec3 _corpse_pos{0.0};
    double _hp_prev = -1.0, _hunger_prev = 20.0;
    double _game_death_seen = -1e9;  // the game clock of the last death the game counted that this bot saw
    int _bag_prev = 0;
    glm::dvec3 _pos_prev{0.0};
    double _starve_next = 0.0;
    // Meals: pauses, the run of bites up to 18, the hungry report.
    double _eat_cd = 0.0, _forage_cd = 0.0;
    double _panel_shut_at = -100.0;
    bool _feeding = false, _hungry_said = false, _ate = false;
    // The bite under way: its food, and whether the hero began to chew it.
    ItemId _bite_item = -1;
    bool _bite_took = false;
    BotBites _bites;
    bool _survive(double delta);
    void _shut_stray_panel();
    void _set_mode(const std::string& m);
    void _end_mode();
    bool _check_death();
    BotFoe _nearest_foe(double radius);
    // Foes within r that the bot had given up on are foes again.
    void _heed_strikers(double r);
    // The foe is a wolf (angry, or it would be no foe).
    bool _wolf_foe() const;
    // The foe is a rooster (pecking the hero, or it would be no foe).
    bool _rooster_foe() const;
    // The foe is fought even with bare hands: a wolf outruns the bot, and a
    // rooster's 4 hit points fall to four blows of the fist while a flight
    // from it ended in the next hunt for a hen of its flock.
    bool _fought_bare() const;
    // The wolf foe still hunts the bot: angry, alive and not yet given up.
    bool _wolf_chasing() const;
    // The creature foe still counts as one: alive, in the world and, for a
    // wolf or a rooster, still after the bot.
    bool _foe_hunts() const;
    ItemId _weapon() const;
    bool _revenging() const;
    bool _is_player_body(const BotFoe& f) const { return f.valid() && f.is_player(); }
    void _do_fight(double delta);
    void _do_flee(double delta);
    // One frame along the flight's path; false once it is used up.
    bool _run_flee_path(double delta);
    void _do_eat(double delta);
    void _end_meal();
    // A bite of the food ate nothing; a food failing bite after bite is set aside.
    void _bite_failed(ItemId food);
    ItemId _best_food() const;
    // Foraging (bot_forage.cpp): food lying about, picked up by walking over
    // it or gathered with a blow, and chickens hunted for their meat.
    engine::NodeRef _food_node;
    BotFoe _food_mob;
    std::vector<engine::NodeRef> _ignored_food;
    // Where the food given up lay. A chunk that unloads keeps its apples and
    // mushrooms and brings them back as new things on its return: the one out
    // of reach is known by its place, not tried again.
    std::vector<glm::dvec3> _ignored_food_at;
    // The approach to the food: the nearest it came along the ground, and
    // when; food it gets no nearer to is blocked from it.
    engine::NodeRef _approach_for;
    double _approach_gap = 0.0, _approach_t = 0.0;
    // The forage's own clock: the time spent on one food or one bird, kept
    // over the re-entries a meal makes, so that bites which eat nothing never
    // hold the search at one spot past its limit. The target is held by its
    // liveness, never by its address: a new pickup or bird made where a gone
    // one lay in memory is another target with a clock of its own.
    engine::NodeRef _forage_clock_food;
    BotFoe _forage_clock_bird;
    double _forage_clock_from = 0.0, _forage_clock_seen = -100.0;
    // The time spent on `food`, or with none on the bird `bird`.
    double _forage_clock(engine::Node* food, const BotFoe& bird);
    int _food_miss = 0;
    // A food search under way. The bot eats what it finds as it goes, so its
    // fullness passes the mark that starts a search long before the bag holds
    // food: the search goes on for the food near at hand until the bag holds it.
    bool _food_trip = false;
    // The search had to go past the near look (food seen far off, a wood, a
    // walk blind): the food there is gathered for the days ahead, from the
    // place it began, since the bot walked far for it and the food by its
    // work is eaten out.
    bool _food_far = false;
    glm::dvec3 _food_far_at{0.0};
    // The woods a search that found nothing walked to last, newest at the
    // back: a wood that fed nothing is not walked back to.
    std::vector<glm::dvec3> _wood_walks;
    bool _need_food() const;
    bool _forage_step();
    bool _food_trip_step();
    // Food lying at hand is taken while the bag is short of a stock, hungry
    // or not: the apples of a felled tree or by the site, left lying, meant a
    // trip of 100 to 250 m for food once the bot was hungry.
    bool _food_at_hand_step();
    // The food the last of those steps went for, how often in a row, and
    // the time before which the step rests after food it could not get.
    engine::NodeRef _at_hand_last;
    int _at_hand_tries = 0;
    double _at_hand_rest_until = 0.0;
    void _end_food_trip();
    // Marks the search as gone far for food, to gather about `at`.
    void _food_far_from(const glm::dvec3& at);
    bool _go_for_food(engine::Node* food);
    // The nearest food within r; food worth less than a point a pickup only within small_r.
    engine::Node* _find_food(double r, double small_r = 1.0e18);
    // Each food thing the bot would take within r of it (not given up, an
    // apple low enough, and with `zones` not in a radiation zone or a
    // guard's circle), with its kind and its worth. The look for the places
    // food was seen leaves the zones out: they are judged when a place is
    // walked to, and the zones the bot keeps are read afresh only now and
    // then, not at every look.
    void _each_food(double r, const std::function<void(engine::Node*, const glm::dvec3&, ItemId, double)>& fn,
                    bool zones = true);
    // The places food was seen and left lying (food_seen.h), looked over
    // every few seconds.
    FoodSeen _food_seen;
    double _food_seen_t = 0.0;
    void _food_seen_tick(double delta);
    // A walk to the nearest place food was seen within r; false when none.
    bool _walk_to_food_seen(double r, const std::function<bool(const glm::dvec3&)>& skip);
    BotFoe _nearest_chicken(const glm::dvec3& at, double r);
    void _do_forage(double delta);
    // Turns and pitches toward aim_at and holds the button exactly while the
    // hero's reach finds target.
    void _strike_food(const HandStrikeable* target, const glm::dvec3& aim_at, double delta, double turn_rate,
                      double pitch_rate);
    // Potato plants (bot_garden.cpp): the search, the owner tests, the dig.
    engine::Node* _ripe_potato(const glm::dvec3& at, double r) const;
    bool _my_plant(const engine::Node& plant) const;
    bool _plant_locked(const engine::Node& plant) const;
    void _ignore_plants_near(const glm::dvec3& at, double r);
    bool _food_ignored(const engine::Node* n) const;
    void _do_harvest(double delta);
    void _note_hurt(double dmg);
    void _check_attacker();
    void _rel_add(const std::string& nick, double d, const std::string& why);
    double _radiation() const;
    double _rad_dose(const glm::dvec3& p) { return BotRadiation::dose(p, hot_zones()); }
    double _path_dose(const std::vector<glm::dvec3>& path) { return BotRadiation::path_dose(path, hot_zones()); }
    bool _rad_ok(const glm::dvec3& p) { return BotRadiation::ok(p, hot_zones()); }
    void _rad_note_flee();
    glm::dvec3 _ruin_center() const;
    void _starve_watch(double f);
    // Strictly within the house's walls, up to 6 layers over the site; while
    // the house is still the job only when any_job is set (bot_hide.cpp).
    bool _inside_home(bool any_job = false) const;
    int _bag_total() const;
public:

    // --- guns (bot_gun.cpp)
private:
    std::string _gun_reason, _gun_sub, _gun_nick;
    int _gun_peer = -1;
    glm::dvec3 _gun_err{0.0};
    bool _gun_err_new = true;
    double _gun_cd = 0.0, _gun_trig = 0.0, _gun_seen_t = 0.0, _gun_blind_t = 0.0;
    int _gun_strafe = 0;
    double _gun_strafe_t = 0.0;
    glm::dvec3 _gun_cover{0.0};
    double _gun_cover_t = 0.0, _gun_cover_cd = 0.0, _gun_flee_t = 0.0;
    glm::dvec3 _gun_foe_prev{0.0};
    double _gun_foe_v = 0.0, _gun_hp_mark = 20.0, _gun_hp_t = 0.0;
    int _gun_shots = 0, _gun_hits = 0;
    std::map<int, double> _gun_ignore;
    bool _gun_cmd = false;
    ItemId _gun() const;
    bool _gun_ready() const;
    BotFoe _body_of(int peer) const;
    void _gun_start(const BotFoe& body, int peer, const std::string& nick, const std::string& reason,
                    bool flee = false);
    void _gun_end(const std::string& msg);
    void _do_gun(double delta);
    void _gun_fight(double delta, double d);
    bool _gun_cover_step(double delta, double d, double hp);
    void _gun_flee(double delta, double d);
    glm::dvec3 _gun_find_cover(const glm::dvec3& foe);
    bool _gun_clear(const glm::dvec3& a, const glm::dvec3& b) const;
    bool _gun_wall(const glm::dvec3& a, const glm::dvec3& b) const;
public:

    // --- charging and the weapons rung (bot_charge.cpp)
private:
    bool _charge_on = false;
    double _gun_next = 0.0;
    PlacedProp* _socket() const;
    bool _charge_step();
    void _do_charge(double delta);
    bool _gun_step();
public:

    // --- station jobs at the furnace and the cutter (bot_station.cpp)
    bool station_make(ItemId item);
private:
    // The recipe to load at the station, -1 to only take its output out.
    int _stjob = -1;
    std::string _stjob_st;
    PlacedProp* _station_prop(const std::string& st) const;
    void _do_stjob();
public:

    // --- night and sleep (bot_sleep.cpp)
    static constexpr double SLEEP_FAR = 160.0;
    static constexpr double SLEEP_HUNGER = 6.0;
private:
    bool is_sleeping() const;
    double _sleep_next = 0.0, _sleep_check = 0.0, _woke_t = -1.0e9;
    int _sleep_tries = 0;
    bool _slept = false;
    bool _night() const;
    PlacedProp* _my_bed() const;
    bool _sleep_step();
    void _do_sleep(double delta);
    bool _sleep_tick(double delta);
    // Hiding at night in the finished house (bot_hide.cpp).
    double _hide_next = 0.0;
    bool _hide_step();
    // The pager rung (bot_pager_step.cpp).
    double _pager_next = 0.0;
    bool _pager_step();
public:

    // --- chests (bot_chest.cpp)
    struct ChestJob {
        ChestJob() = default;
        ChestJob(bool s, const glm::dvec3& p, std::string m) : set(s), pos(p), mode(std::move(m)) {}
        bool set = false;
        glm::dvec3 pos{0.0};
        std::string mode;
        // "give_wants": what the neighbour asked for.
        std::map<ItemId, int> wants;
        // A safe of the chest's builder was touched for this job.
        bool cracked = false;
    };
    // A neighbour's safe being touched so that its chest opens (bot_crack.cpp).
    struct Crack {
        engine::NodeRef safe;
        int64_t owner = 0;
        ChestJob job;
    };
    PlacedProp* chest_near(const glm::dvec3& pos) const;
    bool gun_needs(ItemId item) const;
private:
    std::optional<Crack> _crack;
    std::map<int64_t, double> _crack_fail;
    PlacedProp* _owner_safe(int64_t owner, const glm::dvec3& near) const;
    bool _crack_start(const PlacedProp& chest);
    void _do_crack(double delta);
    ChestJob _chest_job;
    double _chest_t = 0.0;
    int _food_points() const;
    // The cause the present surroundings give for a loss of health; empty for none.
    std::string _harm_here(bool starved) const;
    // Pieces of anything edible in the bag (the heartbeat's count).
    int _food_pieces() const;
    int _food_keep() const;
    // Potatoes held back for the beds of the house plan.
    int _seed_keep() const;
    bool _should_store(ItemId item, const std::string& mode) const;
    void _do_chest(double delta);
    void _close_chest(const std::string& msg);
    bool _deposit_step();
    // Food from the chests other bots publish (their farm and public chests).
    bool _take_food_from_chests();
    bool _chest_has_food(const PlacedProp& chest) const;
    // Whether the props' rule lets the bot use a chest (bot_crack.cpp). The
    // loot rung: drops, then graves, then wrecks (bot_loot.cpp).
    int _loot_scan_t = 0;
    bool _chest_open(const PlacedProp& chest) const;
    bool _loot_step();
public:

    // --- landing pods (bot_pod.cpp)
    static constexpr double POD_ZONE = 30.0;
    static constexpr double POD_SEE = 350.0;
    // This bot's own report of a falling shuttle when crashes are not shared
    // ("pod" of its record while younger than two minutes): spot, Unix time, key.
    struct PodReport {
        glm::dvec3 p{0.0};
        double t = 0.0;
        std::string k;
    };
    // Tests: the server is taken to share no crashes (the stock server always
    // does), so that the records' road can be driven.
    bool test_unshared_pods = false;
private:
    bool _pod_target = false;
    glm::dvec3 _pod_pos{0.0};
    double _pod_t = 0.0;
    std::string _pod_key;
    std::set<std::string> _pod_seen;
    std::vector<engine::NodeRef> _pod_nodes;
    // Falling shuttles this bot made from other bots' reports: never reported again.
    std::vector<engine::NodeRef> _pod_copies;
    std::optional<PodReport> _pod_out;
    double _pod_check = 1.0, _pod_scan_t = 0.0;
    // The day's landing draw, run just before the world's own (bot_pod.cpp).
    void _pod_daily();
    bool _shared_pods() const;
    FallingPod* _pod_spawn(const glm::dvec3& spot);
    void _pod_copy(const glm::dvec3& spot);
    // Other bots' reports of falling shuttles, when crashes are not shared.
    void _pod_reports(double unix_now);
    std::vector<std::pair<engine::NodeRef, double>> _wreck_skip;
    void _pod_tick(double delta);
    void _pod_notice(const glm::dvec3& spot, const std::string& key);
    void _pod_lost();
    engine::Node* _wreck_at(const glm::dvec3& at, double r) const;
    bool _pod_step();
    bool _pod_scan(double delta);
    void _pod_clear() { _pod_target = false; }
public:

    // --- graves (bot_grave.cpp)
private:
    bool _rec_hit = false;
    int _rec_digs = 0;
    std::vector<std::pair<glm::dvec3, double>> _corpse_skip;
    std::vector<engine::NodeRef> _looted_corpses;
    // The cell being dug off a buried grave, and since when.
    GridCell _rec_dig = BotPath::NO_CELL;
    double _rec_dig_t = 0.0;
    // Errands run to get a tool for the block over this grave (a shovel for
    // grass), so that a grave no tool can be had for is given up.
    int _rec_tool_errands = 0;
    glm::dvec3 _rec_tool_at{0.0};
    enum class RecTool { READY, AWAY, NONE };
    RecTool _rec_tool_for(const glm::dvec3& grave, int block);
    Corpse* _bot_corpse_near(const glm::dvec3& at, double r);
    bool _corpse_given_up(const glm::dvec3& p) const;
    void _corpse_done(const glm::dvec3& p, bool ok);
    void _give_up_corpse(const glm::dvec3& p);
    void _do_recover(double delta);
    bool _recover_step();
public:

    // --- small world queries (bot_ground.h)
    const BotGround& ground() const { return _ground; }

    // The house work: home, plans, building, gathering (bot_builder.h).
    BotBuilder& builder() { return *_builder; }
    Net* net() const { return _o.offline ? nullptr : _links.net; }

    // --- roles (bot_roles.cpp): each role's step when nothing higher is due
    // The centre of the house site; the house step sets it once it has one.
    std::optional<glm::dvec3> home_centre;
    // The centre of the launch pad's cell; the house step sets it from a plan with a pad.
    std::optional<glm::dvec3> pad_at;
    struct Trip {
        glm::dvec3 dir{0.0};
        double max = 0.0;
        bool back = false;
        int tries = 0;
    };
    bool online() const;
    enum class ToolReady { IN_BAG, ERRAND, NONE };
    std::optional<glm::dvec3> own_chest() const;
    // Opens the chest at `chest` for a job of `mode` ("give_food", "give_rocket");
    // a "give_wants" job carries what the neighbour asked for.
    void start_chest_job(const glm::dvec3& chest, const std::string& mode, std::map<ItemId, int> wants = {});
private:
    int _patrol_k = 0;
    double _deliver_t = 0.0;
    double _garden_next = 0.0;
    int _greet_peer = -1;
    std::map<std::string, double> _greeted;
    std::optional<Trip> _trip;
    engine::NodeRef _crate;
    int _raid_tries = 0;
    std::map<std::string, double> _crate_skip;
    // The shelter cells the house work found, which the builder holds by reference.
    std::vector<GridCell> _shelters;
    double _greet_path_t = 0.0;
    bool _role_step();
    void _wander();
    void _role_builder();
    void _role_warrior();
    void _role_miner();
    void _role_farmer();
    void _role_friend();
    void _role_explorer();
    void _role_raider();
    bool _garden_due();
    bool _garden_step(bool farmer);
    int _newcomer();
    void _do_greet(double delta);
    ItemId _best_spare_food();
    engine::Node* _nearest_crate(double r);
    void _skip_crate();  // the crate gone for: left for half an hour, forgotten
    void _do_raid(double delta);
    glm::dvec3 _town_center();
    glm::dvec3 _town_edge(double angle, double distance);
    bool _in_town_pos(const glm::dvec3& pos) const;
    std::optional<glm::dvec3> _peer_pos(int peer) const;
    double _peer_dist(int peer) const;
    void _face_peer(int peer, double delta);
    // What the role steps ask of the house, stations, food and radiation
    // (bot_role_links.cpp until those arrive).
    double _rad_dose(const glm::dvec3& pos) const;
    // Every ruin of the world, for an estimate beyond the nearest one.
    std::vector<BotRadiation::Zone> _ruin_zones() const;
    void _use_home_plan();
    void _save_home();
    bool _start_shelter_survey();
    std::optional<glm::dvec3> _furnace_pos();
    bool _furnace_output() const;
    // The house furnace has room for ore: its queue is not full, and the
    // house does not lack windows alone, whose panes take the places first.
    bool _furnace_takes_ore() const;
    ToolReady _stone_tool();
    bool _quarry_open() const;
    bool _quarry_new(bool deep);
    std::vector<GridCell> _garden_beds() const;
    // The ripe plant of the bot's own growing on that cell, or null.
    engine::Node* _ripe_potato_at(const GridCell& cell) const;
    bool _garden_plant_step(const std::vector<GridCell>& beds, bool farmer);
    std::optional<glm::dvec3> _public_chest() const;
    void _smelt_at(const glm::dvec3& furnace);
    void _start_quarry();
public:

    // --- colony trips (bot_trip.cpp): the pilot's board and the crew's ride
    struct Board {
        std::string leg;
        int k = 0;
        double t = 0.0, chk = 0.0, tab_t = 0.0, say_t = -1e9;
        int tabs = 0, crew = 0, re = 0;
        bool up = false, climbing = false, down = false;
    };
    struct Ride {
        std::string leg;
        int k = 0;
        double t = 0.0, land_t = 0.0, chk = 0.0, nos = 0.0, wait_t = 0.0, say_t = -1e9;
        // How long the ship has been off its stand without a break: a nudge
        // of the standing ship reads as flying for a moment, and is no flight.
        double up_t = 0.0;
        engine::NodeRef ship;
        glm::dvec3 spot{0.0};
        bool flew = false;
        int fails = 0, re = 0;
    };
    // An explorer's house site the survey may take: in the colony any, off it
    // one whose launch pad would bring a rocket's ramp down on reachable ground.
    bool pad_site_ok(const GridCell& site) const { return in_colony() || pad_ramp_ok(site); }
private:
    bool in_colony() const;
    bool pad_ramp_ok(const GridCell& site) const;
    std::optional<Board> _board_rec;
    std::optional<Ride> _ride;
    bool _rocket_ready = false;
    double _board_next = 0.0;
    int _board_fails = 0;
    int _dest = -1;
    double _ride_next = 0.0;
    double _crew_next = 0.0;
    bool _walk_done = false;
    double _snack_t = 0.0;
    int _bed_tries = 0;
    Ship* _my_ship() const;
    Ship* _ship_near(const glm::dvec3& pos) const;
    std::pair<int, int> _crew_status();
    bool _in_flight() const;
    // Standing at its spot on the deck for the flight, or in the pilot's seat.
    bool _aboard() const;
    void _snack(double delta);
    bool _fill_up();
    bool _spare_bed();
    bool _rocket_step();
    bool _board_step();
    bool _walkway_step();
    // The walkway's plan ends: back to the home plan, saying whether every cell stands.
    void _walkway_end();
    // The plan that makes the ground in front of the ship's ramp walkable, or nothing.
    std::optional<HousePlan> _walkway_plan(const Ship& ship) const;
    bool _crew_step();
    void _do_board(double delta);
    void _do_ride(double delta);
    void _board_fail(const std::string& why);
    void _ride_out(const std::string& why);
    double _ship_walk(Ship& ship, const glm::dvec3& point, double delta);
    CrewRules::Ramp _ramp_of(const Ship& ship) const;
    bool _under_ramp(const Ship& ship) const;
    glm::dvec3 _to_ship(const Ship& ship, const glm::dvec3& world_pos) const;
    glm::dvec3 _from_ship(const Ship& ship, const glm::dvec3& local) const;
    void _tap(engine::Key k);
    std::optional<glm::dvec3> _pad_pos() const;
public:
    // --- the rocket pad (bot_rocket.cpp)
    bool rocket_busy() const;
    // What the smelting plan reads of the pad in one go: the pad (null for
    // none), the iron ingots the rocket still lacks beyond those the house
    // furnace is already smelting or holds finished, and the metal fragments
    // kept back for the pad's metal blocks.
    struct PadNeeds {
        const PlacedProp* pad = nullptr;
        int iron_short = 0;
        int frag_keep = 0;
    };
    PadNeeds pad_needs() const;
private:
    PlacedProp* pad_node() const;
    int rocket_iron_short(const PlacedProp* pad) const;
    int frag_keep(const PlacedProp* pad) const;
    std::string _pad_job;
    double _rocket_next = 0.0;
    double _pad_t = 0.0;
    double _pad_chest_t = 0.0;
    bool _ship_on(const PlacedProp& pad) const;
    void _do_pad(double delta);
    void _pad_done();
    bool _rocket_deliver_step();
    bool _own_chest_has_rocket() const;
    // The plan's pad cell; making and placing the pad there, then the parts.
    std::optional<GridCell> _pad_cell() const;
    bool _pad_make(const GridCell& cell);
    bool _pad_parts(const Inventory& missing);
    void _pad_load(PlacedProp& pad);
    RocketRules::Raw _rocket_raw(const PlacedProp* pad) const;
    bool _rocket_gather(const PlacedProp* pad);
public:

    // --- arrival in the colony (bot_colony.cpp)
    glm::dvec3 shore_goal();
    // The walk after a site survey that found nothing: zero when the walk
    // should pick its own goal (bot_walk.cpp). Off the colony it turns aside
    // from ground that `examined` says a pass would find refused, and
    // further, when one of those turns leads there, to a goal `promising`
    // says a pass would find a site at.
    glm::dvec3 survey_goal(const std::vector<glm::dvec3>& crowd,
                           const std::function<bool(const glm::dvec3&)>& examined,
                           const std::function<bool(const glm::dvec3&)>& promising);
private:
    int _spread_n = 0;
    int _survey_fails = 0;
    double _camp_next = 0.0;
    int _camp_fails = 0;
    GridCell _camp_last = BotPath::NO_CELL;
    bool _camp_pending = false;
    std::unordered_set<GridCell> _camp_bad;
    void _new_planet();
    // Walking goals chosen by the ground: dry high ground 30 m out, or water's edge 40 m out; zero for none.
    glm::dvec3 _dry_goal();
    glm::dvec3 _colony_center();
    bool _colony_spread();
    bool _bed_elsewhere() const;
    bool _camp_step();
    GridCell _camp_cell();
    // Whether the last camp bed was refused (the placing step marks it).
    bool _camp_failed() const;
    void _place_camp_bed(const GridCell& cell);
public:

    // --- wrecks, scavenging, saplings, the fit-out and supply
    // (bot_wreck.cpp, bot_scavenge.cpp, bot_plant.cpp, bot_sapling_dodge.cpp, bot_fitout.cpp)
    // The fit-out and supply (bot_fitout.h).
    BotFitout& fitout() { return _fitout; }
private:
    engine::NodeRef _wreck;
    glm::dvec3 _wreck_pos{0.0};
    bool _wreck_pos_set = false;
    double _wreck_check_t = 0.0;
    glm::dvec3 _wreck_check_pos{0.0};
    std::map<std::string, double> _chest_skip;
    double _scav_next = 0.0;
    GridCell _sap_cell = BotPath::NO_CELL;
    std::unordered_set<GridCell> _sap_bad;
    int _sap_had = -1;
    double _sap_press_t = -100.0;
    double _dodge_t = 0.0;
    bool _wreck_skipped(const engine::Node* pod) const;
public:
    // --- crash guards (bot_guard.cpp)
    static constexpr double WRECK_SKIP = 1800.0;  // seconds a given-up wreck is left alone

    BotBody& body() { return _body; }
    BotPath& path_finder() { return *_pathf; }
    engine::Rng& rng() { return _rng; }

    // The records other bots read (bot_shared.h): written every 30 s.
    void publish();
    BotShared& board() { return *_board; }

    // Called every frame by the tree; tests call it on their own clock.
    void tick(double delta);
    // Writes the bot's own files off the frame (bot_file_writer.h).
    BotFileWriter& files() { return *_files; }
private:
    // Times the bot's sections of long frames when the environment asks (bot_frame_trace.h).
    BotFrameTrace& trace() const { return _trace; }
    bool quit_requested() const { return _exit_code >= 0; }
    static int colony_index(const SolarSystem& sys);
    // Sideways wiggles out of a snag since the start.
    int wiggles() const { return _wiggles; }
    const std::vector<glm::dvec3>& walk_path() const { return _path; }
    // The nearest live guard robot or spider bot within r of `at`.
    std::optional<glm::dvec3> _guard_near(const glm::dvec3& at, double r) const;
    // A guard stands close enough to the bot to be what hurt it.
    bool _guard_hurts() const;
    // The spot nearest the bot, within r, where a shuttle seen falling will land.
    std::optional<glm::dvec3> _landing_near(double r) const;
    // Where a bot racing for the shuttle still falling at `spot` waits: just
    // outside the berth its wreck is given, on the bot's side; none once
    // nothing falls there.
    std::optional<glm::dvec3> _landing_edge(const glm::dvec3& spot) const;
    // Its guard still lies by the wreck, or stands within its circle.
    bool _wreck_guarded(CrashedPod& pod) const;
    // Where a walk does not go: a berth round a wreck whose guard still lies
    // by it, and the circle of a live robot while its wreck lasts.
    const std::vector<BotPath::Zone>& guard_zones();
    bool guard_barred(const glm::dvec3& p);
    // The nearest live guard that would take the bot for its target and is
    // near enough to run from now.
    std::optional<glm::dvec3> _guard_coming() const;
    // A shuttle seen falling will land near enough for its guard to rise at
    // the bot: as good as a guard come for it.
    bool _landing_by() const;
    // Out of every live robot's circle and clear of every spider.
    bool _guard_clear() const;
    // Every 0.25 s: a guard coming for the bot starts the flight before its
    // first blow; true when it did.
    bool _guard_watch(double delta);
    void _flee_guard_start(const glm::dvec3& guard);
    // A guard's blow: the flight from the guard that struck.
    void _flee_guard_hurt();
    bool _flee_guard_over();
    // Where a flight from the guards heads: past the edge of the circle that
    // holds the bot, away from its post and from the guard itself.
    glm::dvec3 _guard_exit() const;
    // Four times a second on a walk: the rest of its path enters a guard's zone
    // that its plan did not know (the wreck fell since).
    bool _walk_meets_guard(double delta);
    double _walk_guard_t = 0.0;
    std::vector<BotPath::Zone> _guard_zones;
    double _guard_zones_t = -1.0e9;
    // Where a walk does not go for the flames: a berth round each burning
    // wreck's flame and each lightning tree fire within 150 m.
    const std::vector<BotPath::Zone>& fire_zones();
    bool fire_barred(const glm::dvec3& p);
    // The nearest fire zone's middle within `r` of the hero.
    std::optional<glm::dvec3> _fire_nearest(double r);
    // A burning hero by a fire and nothing else on: the step away from it.
    bool _fire_watch();
    bool _flee_fire_over();
    std::vector<BotPath::Zone> _fire_zones;
    double _fire_zones_t = -1.0e9;
    double _guard_watch_t = 0.0;
    CrashedPod* _wreck_near(double r);
    bool _wreck_step();
    void _do_wreck(double delta);
    PlacedProp* _foreign_chest(double r);
    bool _scavenge_step();
    bool _sap_ground_ok(const GridCell& c);
    GridCell _stump_spot();
    GridCell _plant_spot();
    bool _plant_step();
    void _plant_over(bool bad);
    void _do_plant(double delta);
    // A bot standing where a sapling's tree will come up steps out of it.
    bool _dodge_coming_tree(double delta);
    // Items the bot let fall for someone else are not its loot.
    void _let_fall(ItemId item, bool all);
public:

    // --- players' requests and the voice (bot_requests.cpp, bot_voice.cpp)
    const BotLinks& links() const { return _links; }
    std::vector<BotPeer> roster() const { return _links.roster ? _links.roster() : std::vector<BotPeer>{}; }
    bool is_bot_name(const std::string& nick);
    BotRequests& requests() { return *_requests; }
    // Null offline without a talk road, and before start-up.
    BotVoice* voice() const { return _voice; }
    // Null offline without a pager road, and before start-up.
    BotPager* pager() const { return _pager; }
    // The bot's skin code (odd: female), which the talk service voices.
    int skin() const;
    // The bot's situation in sentences for the talk service (bot_context.cpp).
    std::string context_text();
    // The sun of the bot's place is below the horizon.
    bool is_night() const;

protected:
    void _ready() override;
    void _process(double delta) override { tick(delta); }

private:
    // The bot tests' set-up of internals (tests/bot/bot_test_seam.h).
    friend struct BotTestSeam;
    std::string account_file_name() const;
    int peer_of(const std::string& nick) const;
    bool _build_step();
    // The sentence of the current mode (a fight, a flight, a meal), or empty.
    std::string mode_text() const;
    void _start_up();
    void _make_voice();
    void _make_pager();
    void _on_joined();
    void _on_failed(const std::string& reason);
    void _on_lost();
    void _reject_quit(const std::string& text);
    void _quit_check(double delta);
    void _heartbeat(double delta);
    void _trace_frame(double gap_ms);
    void _find_player();
    std::string _inv_text() const;
    // Walking, step by step (bot_walk.cpp).
    void _walk_steer(double delta, const glm::dvec3& flat, double vert);
    // Heads for the farthest waypoint ahead that a straight level walk reaches.
    void _walk_ahead();
    void _stuck_check(const glm::dvec3& flat);
    // At the edge of a drop whose fall would leave less health than a hop
    // may (bot_drop_guard.cpp): the keys that carry the body over it are let go.
    void _mind_the_drop();
    std::vector<PlacedProp*> _doors() const;
    bool _use_door(PlacedProp& door);

    BotOptions _o;
    BotLinks _links;
    engine::Rng _rng;
    BotBody _body;
    BotCrafter _crafter{*this};
    BotFitout _fitout{*this};
    BotGround _ground{*this};
    // Before every part that writes through it, so it goes after them.
    std::unique_ptr<BotFileWriter> _files = std::make_unique<BotFileWriter>();
    std::unique_ptr<BotPath> _pathf;
    std::unique_ptr<BotShared> _board;
    std::unique_ptr<BotRequests> _requests;
    BotVoice* _voice = nullptr;
    BotPager* _pager = nullptr;
    std::unique_ptr<BotBuilder> _builder;
    mutable BotFrameTrace _trace;
    // Seconds per state, summed into one log line every few minutes.
    BotTimeline _timeline;
    int _timeline_built = 0;
    void _note_timeline(double delta);
    Player* _p = nullptr;
    World* _world = nullptr;
    // Whether those two still live (a scene change frees them).
    engine::NodeRef _p_ref, _world_ref;
    bool _started = false;
    double _now = 0.0;
    double _join_wait = 0.0;
    bool _quitting = false;
    double _quit_t = 0.0;
    double _quit_wait = 0.0;
    // The quit sequence: seconds to closing the link and to the exit; < 0 idle.
    double _close_in = -1.0;
    double _exit_in = -1.0;
    double _beat_t = 0.0;
    int _beat_frames = 0;
    double _last_tick = -1.0;
    double _worst_ms = 0.0;
    double _pub_t = 0.0;
    int _planet_seen = -1;
    int _exit_code = -1;
    std::map<std::string, double> _said;
    // Walking state.
    double _check_t = 0.0;
    glm::dvec3 _last_pos{0.0};
    double _look_yaw = 0.0;
    double _wp_t = 0.0;
    int _replans = 0;
    int _legs = 0;
    // Ways out for a walk that ended short of its goal: a few per goal, so a
    // hop off a knoll and the walk back up it do not loop for food no walk reaches.
    GoalTries _short_ways{2.0, 180.0, 8};
    double _ahead_t = 0.0;  // countdown to the next look for a straight way ahead
    double _wp_allow = 0.0;  // seconds the waypoint time-out allows for the metres cut past
    glm::dvec3 _ahead_pos{0.0};  // the body at the last look ahead
    int _stuck_hits = 0;
    double _wiggle_t = 0.0;
    glm::dvec3 _wiggle_dir{0.0};
    bool _want_jump = false;
    int _wiggles = 0;
    double _door_opened_t = -100.0;
    // Walking time that brought the body no nearer its goal, over every walk
    // to that goal: a pit the path finder sees a way out of that the body
    // cannot take, a body pacing to and fro at a step, or one walk after
    // another failing from the same cell, ends up here.
    WalkProgress _progress;
    bool _walk_stays(double delta);
    // Walks to far goals that ended far from them, one after another, all
    // within DEAD_NEAR of one spot: a pocket of ground the bot cannot leave.
    // Each ended at once, its follow-up looked again and sent the next one
    // off the same way, ten times a heartbeat, until the bot starved there.
    // The third such end within DEAD_FOR of the one before is a rest instead
    // of the follow-up, DEAD_REST long. True when it is.
    static constexpr int DEAD_WALKS_MAX = 3;
    static constexpr double DEAD_REST = 20.0;
    static constexpr double DEAD_NEAR = 4.0;
    static constexpr double DEAD_GOAL = 8.0;
    static constexpr double DEAD_FOR = 60.0;
    glm::dvec3 _dead_pos{0.0};
    double _dead_t = -1.0e9;
    int _dead_walks = 0;
    bool _dead_walk(bool at_goal);
    // Creatures not chosen as foes until a time, by their liveness token.
    std::vector<std::pair<std::weak_ptr<const bool>, double>> _ignore_foes;
    bool _ignored(const CreatureTag& c) const;
    double _mode_check_t = 0.0;
    glm::dvec3 _mode_last_pos{0.0};
    // Backing off from a wolf, and where the body stood last frame.
    BotKite _kite;
    glm::dvec3 _kite_last{0.0};
    // How far behind the body the back-step's ground is looked at.
    static constexpr double KITE_LOOK = 1.0;
    BotKite::Behind _kite_behind(const glm::dvec3& to_foe, const glm::dvec3& up) const;
};
