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
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "bot/bot_body.h"
#include "bot/bot_options.h"
#include "bot/bot_path.h"
#include "bot/bot_shared.h"
#include "bot/crew_rules.h"
#include "engine/core/rng.h"
#include "engine/scene/node.h"
#include "engine/scene/node_ref.h"
#include "items/item_ids.h"

class Net;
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
    const std::string& bot_name() const { return _o.bot_name; }
    const std::string& role() const { return _o.role; }
    std::string _server_key() const;
    std::string account_file_name() const;

    // --- the log
    void _log(const std::string& text);
    void _log_once(const std::string& key, const std::string& text, double every = 120.0);
    // Seconds of frame time since the bot started (its own clock).
    double now() const { return _now; }

    // --- lifecycle
    void _quit(int code);
    bool quit_requested() const { return _exit_code >= 0; }
    int exit_code() const { return _exit_code; }
    bool started() const { return _started; }
    Player* player() const { return _p; }
    World* world() const { return _world; }
    int _planet() const;

    // --- the state machine (bot_think.cpp)
    std::string state = "idle";
    std::string job = "home";
    std::string _mode;
    std::string _work;
    int _serial = 0;
    double _state_t = 0.0;
    std::map<std::string, int> stats;
    std::map<ItemId, int> _wants;
    void _enter(const std::string& s);
    void _think(double delta);
    void _next();
    bool _decide();
    void _do_idle(double delta);
    bool _crew_call_open() const;
    bool _resume_trip();

    // --- goals and walking (bot_walk.cpp)
    glm::dvec3 _goal{0.0};
    std::string _after;
    double _goto_r = 0.0;
    std::vector<glm::dvec3> _path;
    size_t _wp = 0;
    void _goto(const glm::dvec3& pos, const std::string& after, double near = 0.0);
    void _approach(const glm::dvec3& pos, const std::string& after);
    void _arrive();
    bool _plan(bool new_goal, bool random_ok = true);
    glm::dvec3 _pick_goal();
    void _do_walk(double delta);
    void _mark_furniture();
    bool _free_stand(const GridCell& c) const;
    // Doors on the way (the walker's stuck check and waypoints).
    bool _open_door_near(double r);
    bool _close_door_near(double r);
    void _close_door_behind();
    bool _door_on_path() const;
    // Sideways wiggles out of a snag since the start.
    int wiggles() const { return _wiggles; }

    // --- crafting and tools (bot_craft.cpp)
    ItemId _craft_want = -1;
    ItemId _lack = -1;
    int _count(ItemId item) const;
    bool _hold(ItemId item, int slot = 7);
    void _hold_hand();
    ItemId _tool_for(int block) const;
    int _recipe(ItemId item, ItemId input = -1) const;
    // 0 made, 1 started (a walk is under way), 2 a material is missing
    // (_lack), 3 cannot be made.
    int _craft_item(ItemId item);
    int _unlock_for(ItemId item);
    void _do_craft();
    engine::Node* _station_node(std::string_view st) const;

    // --- small world queries
    GridCell _stand_now() const;
    bool _solid(const GridCell& c) const;
    int _block(const GridCell& c) const;
    static glm::dvec3 _ctr(const GridCell& c);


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
    int _patrol_k = 0;
    double _deliver_t = 0.0;
    double _garden_next = 0.0;
    int _greet_peer = -1;
    std::map<std::string, double> _greeted;
    std::optional<Trip> _trip;
    engine::NodeRef _crate;
    int _raid_tries = 0;
    std::map<std::string, double> _crate_skip;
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
    void _do_raid(double delta);
    bool _online() const;
    bool _is_night() const;
    glm::dvec3 _town_center();
    glm::dvec3 _town_edge(double angle, double distance);
    bool _in_town_pos(const glm::dvec3& pos) const;
    std::optional<glm::dvec3> _peer_pos(int peer) const;
    double _peer_dist(int peer) const;
    void _face_peer(int peer, double delta);
    int peer_of(const std::string& nick) const;
    bool is_bot_name(const std::string& nick);
    // What the role steps ask of the house, stations, food and radiation
    // (bot_role_links.cpp until those arrive).
    int _food_points() const;
    double _rad_dose(const glm::dvec3& pos) const;
    bool _build_step();
    void _use_home_plan();
    void _save_home();
    bool _start_shelter_survey();
    std::optional<glm::dvec3> _furnace_pos() const;
    bool _furnace_output() const;
    bool _stone_tool_ok();
    bool _quarry_open() const;
    bool _quarry_new(bool deep);
    std::vector<GridCell> _garden_beds() const;
    bool _ripe_potato_at(const GridCell& cell) const;
    bool _garden_plant_step(const std::vector<GridCell>& beds, bool farmer);
    std::optional<glm::dvec3> _find_food(double r);
    std::optional<glm::dvec3> _own_chest() const;
    std::optional<glm::dvec3> _public_chest() const;
    void _chest_job(const glm::dvec3& chest, const std::string& mode);
    void _smelt_at(const glm::dvec3& furnace);
    void _start_quarry();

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
        engine::NodeRef ship;
        glm::dvec3 spot{0.0};
        bool flew = false;
        int fails = 0, re = 0;
    };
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
    bool _in_colony() const;
    static int _colony_index(const SolarSystem& sys);
    Ship* _my_ship() const;
    Ship* _ship_near(const glm::dvec3& pos) const;
    std::pair<int, int> _crew_status();
    bool _in_flight() const;
    void _snack(double delta);
    bool _fill_up();
    bool _spare_bed();
    bool _rocket_step();
    bool _board_step();
    bool _walkway_step();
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
    // --- the rocket pad (bot_rocket.cpp)
    std::string _pad_job;
    double _rocket_next = 0.0;
    double _pad_t = 0.0;
    double _chest_t = 0.0;
    PlacedProp* _pad_node() const;
    bool _ship_on(const PlacedProp& pad) const;
    bool _rocket_busy() const;
    void _do_pad(double delta);
    void _pad_done();
    bool _rocket_deliver_step();

    // --- arrival in the colony (bot_colony.cpp)
    int _spread_n = 0;
    int _survey_fails = 0;
    glm::dvec3 _next_goal{0.0};
    double _camp_next = 0.0;
    int _camp_fails = 0;
    GridCell _camp_last = BotPath::NO_CELL;
    bool _camp_pending = false;
    std::unordered_set<GridCell> _camp_bad;
    void _new_planet();
    // Walking goals chosen by the ground: dry high ground 30 m out, or water's edge 40 m out; zero for none.
    glm::dvec3 _dry_goal();
    glm::dvec3 _shore_goal();
    glm::dvec3 _colony_center();
    bool _colony_spread();
    bool _bed_elsewhere() const;
    bool _camp_step();
    GridCell _camp_cell();
    // Whether the last camp bed was refused (the placing step marks it).
    bool _camp_failed() const;
    void _place_camp_bed(const GridCell& cell);

    BotBody& body() { return _body; }
    BotPath& path_finder() { return *_pathf; }
    engine::Rng& rng() { return _rng; }

    // The records other bots read (bot_shared.h): written every 30 s.
    void _publish();
    BotShared& board() { return *_board; }

    // Called every frame by the tree; tests call it on their own clock.
    void tick(double delta);

protected:
    void _ready() override;
    void _process(double delta) override { tick(delta); }

private:
    void _start_up();
    void _on_joined();
    void _on_failed(const std::string& reason);
    void _on_lost();
    void _reject_quit(const std::string& text);
    void _quit_check(double delta);
    void _heartbeat(double delta);
    void _find_player();
    std::string _inv_text() const;
    // Walking, step by step (bot_walk.cpp).
    void _walk_steer(double delta, const glm::dvec3& flat, double vert);
    void _stuck_check(const glm::dvec3& flat);
    std::vector<PlacedProp*> _doors() const;
    bool _use_door(PlacedProp& door);

    BotOptions _o;
    BotLinks _links;
    engine::Rng _rng;
    BotBody _body;
    std::unique_ptr<BotPath> _pathf;
    std::unique_ptr<BotShared> _board;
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
    int _stuck_hits = 0;
    double _wiggle_t = 0.0;
    glm::dvec3 _wiggle_dir{0.0};
    bool _want_jump = false;
    int _wiggles = 0;
    double _door_opened_t = -100.0;
    int _unlock_depth = 0;
};
