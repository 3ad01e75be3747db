#pragma once
// Net: the whole online layer, one node directly under the tree's root that
// lives for the whole run. In a player's program it is the client of a shared
// world; in the program started with --server it is the dedicated server of
// that world. Every exchange is a named remote call (NetCatalog) through the
// engine's remote-call layer, serviced once a frame on the main thread; both
// sides work in one tick 15 times a second, and every periodic job is a
// countdown inside it counted in nominal tick time.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/core/rng.h"
#include "engine/net/net_transport.h"
#include "engine/net/remote_calls.h"
#include "engine/scene/node.h"
#include "engine/scene/signal.h"
#include "engine/scene/node_ref.h"
#include "net/account_quotas.h"
#include "net/address_pace.h"
#include "net/avatar_link.h"
#include "net/crash_loot.h"
#include "net/dev_build.h"
#include "net/dig_judge.h"
#include "frontend/online_service.h"
#include "net/flood_guard.h"
#include "net/pair_pace.h"
#include "net/net_figures.h"
#include "net/pager_client.h"
#include "net/push_judge.h"
#include "net/rate_budget.h"
#include "net/server_admin.h"
#include "net/server_arms.h"
#include "net/server_claims.h"
#include "net/server_save.h"
#include "net/server_world.h"
#include "net/spawn_guard.h"
#include "net/station_jobs.h"
#include "net/tick_schedule.h"
#include "net/town_beds.h"
#include "net/net_voice_link.h"
#include "player/player_online.h"
#include "structures/spawn_town.h"
#include "ui/hud_net.h"
#include "ui/talk_switch.h"
#include "world/block_net.h"
#include "world/object_net.h"

class BlockView;
class HouseNet;
class NetHouseLink;
class SkinNet;
class VoiceNode;
class FishNet;
class SkyClock;
class BoltSchedule;
class JoinStream;
class NetAvatar;
class Player;
class SkinDresser;
class MobNet;
class NetPropLink;
class PropNet;
class GraveNet;
class NetGraveLink;
class World;
class ServerShips;
class GroundCheck;
class BlockView;
class ServerBlockView;

// It is the World's online block layer (BlockNet) and its objects' (ObjectNet),
// the hero's online link (PlayerOnline) and the HUD's (HudNet, and TalkLink for
// push-to-talk); the longer of their calls live in net_links.cpp.
class Net final : public engine::Node,
                  public BlockNet,
                  public ObjectNet,
                  public PlayerOnline,
                  public HudNet,
                  public AvatarLink,
                  public OnlineService,
                  public TalkLink,
                  private AdminHost,
                  private WorldStamp {
public:
    enum class Mode { OFF = 0, SERVER = 1, CLIENT = 2 };

    static constexpr int PORT = 27015;
    static constexpr int ADMIN_PORT = 27080;
    static constexpr int MAX_PLAYERS = 50;
    static constexpr int PROTOCOL = 3;
    static constexpr double SEND_HZ = 15.0;
    static constexpr double TICK = 1.0 / SEND_HZ;
    static constexpr double STALE_TIME = 4.0;
    static constexpr double PUSH_STALE = 3.0;
    static constexpr double SILENCE_WARN = 2.5;
    static constexpr double SILENCE_LOST = 10.0;
    static constexpr uint32_t PEER_TIMEOUT_MIN = 5000;
    static constexpr uint32_t PEER_TIMEOUT_MAX = 15000;
    static constexpr double SHORT_TIMEOUT_AFTER = 60.0;
    static constexpr double SAVE_PERIOD = 60.0;
    static constexpr double CLOCK_PERIOD = 2.0;
    static constexpr double KIT_PERIOD = 30.0;
    static constexpr double SPAWN_GUARD_SIDE = 110.0;
    static constexpr double CLAIM_SIDE = 50.0;
    static constexpr int PLANET_COUNT = 6;
    static constexpr int ONLINE_MAX = 1440;
    static constexpr int64_t DEFAULT_SEED = 1337;
    // A connection that has not said an accepted hello within this time, or
    // was refused, is closed: silent connections must not fill the server.
    static constexpr double HELLO_WAIT = 15.0;
    static constexpr double REJECT_LINGER = 1.0;
    // Said to the older connection when the same account logs in again.
    static constexpr const char* SECOND_LOGIN_TEXT = "Вы вошли в игру с другого устройства";
    // Said to a login that finds every player place taken.
    static constexpr const char* FULL_TEXT = "Сервер заполнен - все места заняты. Зайдите позже";
    static constexpr double STOP_RETRY_WAIT = 1.0;
    // New accounts one network address may make in a minute: enough for a
    // family or a club behind one router, too few to take every free name.
    static constexpr int NEW_ACCOUNTS_PER_MINUTE = 20;
    // And within a day: the minute's pace kept up all day would still make
    // tens of thousands of accounts, each in every contact list and save.
    static constexpr int NEW_ACCOUNTS_PER_DAY = 60;
    // Default server addresses offered to players and bots (deployment settings).
    static constexpr const char* HOST_DEV = "127.0.0.1";
    static constexpr const char* HOST_RELEASE = "127.0.0.1";
    static constexpr const char* ACCOUNT_FILE = "account.json";

    struct Config {
        // The program's own arguments ("--server", "--port=27016", ...).
        std::vector<std::string> args;
        // Seconds since program start; Unix seconds. Tests pass fake clocks.
        std::function<double()> clock;
        std::function<double()> unix_clock;
        // Game seconds per real second of the default clock (the frame loop's own).
        double clock_scale = 1.0;
        // Transport factories; ENet when empty.
        std::function<std::unique_ptr<engine::NetTransport>(int port)> listen;
        std::function<std::unique_ptr<engine::NetTransport>(const std::string& host, int port)> connect;
        // Where the account and world files live; the user data folder when empty.
        std::filesystem::path user_dir;
        // Makes the player's voice node on the first talk request; without
        // it this build has no voice chat.
        std::function<std::unique_ptr<VoiceNode>()> make_voice;
        // The server's blocks in place of its own view of the seed's terrain,
        // handed its edit journal: set only by test rigs whose scenes stand
        // on made-up flat ground; the game leaves it unset.
        std::function<std::unique_ptr<BlockView>(const std::map<int, PlanetEdits>& edits)> make_blocks;
        // Test rigs whose scenes put players where they stand by their first
        // push and move them between planets by asking: the server takes a
        // fresh login's first push and an asked-for planet as the login
        // placement and a flight would. The game leaves it off.
        bool rig_placement = false;
        // Players the server lets in at once; the listen factory gives the
        // transport room for them (tests run small servers).
        int max_players = MAX_PLAYERS;
        // The admin page's port on 127.0.0.1 (tests give their own).
        int admin_port = ADMIN_PORT;
    };

    // One entry of the roster (`peers`).
    struct PeerEntry {
        std::string nick;
        int64_t acc = 0;  // server only
        glm::vec3 pos{0.0f};
        glm::vec3 fwd{0.0f, 0.0f, -1.0f};
        glm::vec3 up{0.0f, 1.0f, 0.0f};
        double t = 0.0;
        std::optional<int64_t> act, item, planet;  // from the first state row
    };

    Net();
    explicit Net(Config config);
    ~Net() override;

    // --- modes
    bool is_net() const { return mode != Mode::OFF; }
    bool is_server() const { return mode == Mode::SERVER; }
    bool start_server(int port = PORT);
    bool boot_failed() const { return _boot_failed; }
    const std::vector<std::string>& program_args() const { return _config.args; }
    int admin_port() const { return _config.admin_port; }
    std::string host() const { return is_dev_build(_config.args) ? HOST_DEV : HOST_RELEASE; }

    // --- ObjectNet: what the props' and graves' links ask the server through
    int64_t new_prop_id() override;
    void ask_server(std::string_view name, engine::NetArgs args) override;

    // --- accounts and joining (client)
    // False when the account file could not be written; the first failure of
    // a run is said in the log and on screen (account_notice).
    bool save_account();
    bool join(const std::string& ip, int port = PORT, const std::string& who = "");
    void leave();
    double silence() const;
    int ping_ms() const;

    // --- voice chat (net_voice.cpp)
    // The voice node in use, a bot's own set before joining, and where each
    // speaking peer's head is (net_voice_link.h).
    NetVoiceLink& voice_chat() { return _voice_link; }
    static constexpr double HEAD_HEIGHT = 1.6;

    // --- the world file (server; server_save.h): its writing
    ServerSave& save() { return _save; }

    // --- administration (server_admin.h): what the admin page calls, and the event log
    ServerAdmin& admin() { return _admin; }
    // The peer of a connected account, 0 when it is not in the game.
    int peer_of_account(int64_t acc) const;

    // --- the pager (net_mail.cpp): the server keeps the threads in the
    // world file; a client's side is its own part (pager_client.h).
    using ContactRow = MailContact;
    PagerClient& pager() { return _pager; }
    // Server: the contact list an account sees, at most CONTACTS_PAGE rows:
    // who is on first, then those it wrote with, the latest first, then the
    // rest by nickname. Every account in one answer would pass the packet
    // limit on a large server, and then nobody would get any.
    static constexpr size_t CONTACTS_PAGE = 200;

    // --- where the server has every player (server; push_judge.h)
    // The server's own record of a peer: the planet of the planet-change
    // flow and the last accepted push. Null for a peer not logged in;
    // `placed` is false until its first push was accepted. Every reach and
    // planet test reads this, never the sender's word.
    const PushJudge::Place* peer_place(int peer) const { return _push_judge.place(peer); }
    // The bed the server saw an account's player sleep in, [planet, x, y, z]
    // in its record (net_moves.cpp): a kit's new home counts only as a bed
    // the server has standing within BED_PROP_REACH of it, with the player
    // within BED_NOTE_REACH of it by the server's record.
    static constexpr const char* BED_KEY = "bed";
    static constexpr double BED_NOTE_REACH = 16.0;
    static constexpr double BED_PROP_REACH = 3.0;
    // The account record's last accepted place, [planet, x, y, z]: written
    // when its player leaves and with every save, read at its next login.
    static constexpr const char* PLACE_KEY = "place";

    // --- remote calls
    engine::RemoteCalls& rpc() { return _rpc; }
    int sender_id() const { return _rpc.sender_id(); }
    int local_id() const { return _rpc.local_id(); }
    // peer 0 = every connected peer.
    bool send(int peer, std::string_view name, engine::NetArgs args);
    // The guards every request handler passes first: this is the server, the
    // sender is within its budget of requests of every kind, it is in the
    // roster (unless `before_login`), and a counted request is within the
    // flood limit.
    bool admit_request(bool counted, bool before_login = false);
    int connected_peers() const;

    // Server ticks run (diagnostics, tests and benchmarks).
    int64_t server_ticks() const { return _server_ticks; }
    SkyClock* sky_clock() const { return _clock.get(); }
    // The mob records (server) and the mob rows' link (client).
    MobNet* mobs() const { return _mobs.get(); }
    // On a client: the node named "World" in the current scene, or nullptr.
    // Every handler that applies a message to the world goes through it.
    engine::Node* world_node() const;
    double now() const { return _config.clock(); }

    // --- the shared world: block edits, claims, props, kits, homes, plants,
    // drops, lamps, containers and graves (net_claims.cpp, net_edits.cpp,
    // net_props.cpp, net_kits.cpp, net_plants.cpp, net_drops.cpp,
    // net_containers.cpp, net_graves.cpp; the client's mirror in net_mirror.cpp)
    static constexpr double REACH_LIMIT = 14.0;
    // Drops, graves and wild plants are reported where the sender stands.
    static constexpr double OBJECT_RANGE = 120.0;
    static constexpr double PLANT_RANGE = 48.0;
    static constexpr size_t PENDING_MAX = 400;
    static constexpr double GAIN_PER_BREAK = 3.0;
    static constexpr double GAIN_HARVEST = 4.0;
    static constexpr double GAIN_POOL_MAX = 20000.0;
    static constexpr int COUNT_MAX = 9999;  // items one message may move
    static constexpr double DROP_SWEEP_PERIOD = 30.0;
    static constexpr double PLANT_GROW = 300.0;
    static constexpr double SAPLING_GROW_MIN = 75.0;
    static constexpr double SAPLING_GROW_MAX = 130.0;
    static constexpr double SAPLING_GROW_WAIT = 20.0;
    static constexpr size_t SAPLING_MAX_BLOCKS = 120;
    static constexpr size_t CLEAR_MAX_CELLS = 160;
    static constexpr int WILD_REGION = 500;
    static constexpr int WILD_MAX = 5;
    static constexpr double GRAVE_LOCK = 1800.0;
    // A starter set is a newcomer's: one account's chest is filled again only
    // after this long, however often its kit is sent empty (an emptied kit
    // gives its worth back to the pool, and the starter taken again would
    // add the set's worth each time).
    static constexpr double TOWN_KIT_RENEW = 1200.0;
    // A starter set goes only into the chest of a bed the asker stands at, by
    // the server's own record of where the asker is.
    static constexpr double TOWN_KIT_REACH = 6.0;

    struct DropRecord {
        int64_t item = 0;
        int64_t count = 0;
        glm::dvec3 pos{0.0};
        double t = 0.0;  // uptime when recorded
    };
    struct PotCook {
        double total = 0.0, left = 0.0;
        bool on = true;
        int64_t out = 0;
    };

    int64_t claim_owner(int planet, const glm::dvec3& pos, int64_t only = 0) const;
    std::string touch_denial(int peer, int planet, const glm::dvec3& pos) const;
    // The server's own view of every planet's blocks (server_block_view.h):
    // seed terrain and its stamps under the edit journal. What every judge of
    // a request reads instead of the request's word; made on first use from
    // the seed the world file settled on.
    BlockView& server_blocks();
    // A container's contents to every player who may see them.
    void send_contents(int planet, int64_t id);
    std::string nick_of(int64_t acc) const;
    void add_gain(int peer, double value);
    std::map<int64_t, int64_t>& bio_of(int planet, int64_t id);
    // Client: may the local player use property of this account.
    bool may_use_of(int64_t owner) const;
    void set_home(const glm::dvec3& pos);
    bool chest_locked(int from, int planet, int64_t id) const;
    // The World of the current scene on a client (null without one).
    World* client_world() const;
    // The links props and graves talk to the server through.
    PropNet* prop_link();

    // --- crash pods (net_crashes.cpp): one a planet and game day, none saved
    static constexpr double CRASH_LIFE = 800.0;
    static constexpr double CRASH_EVERY = 120.0;
    static constexpr double CRASH_QUEUE_UNTIL = 0.6;
    static constexpr double CRASH_SPOT_RANGE = 300.0;  // a proposal near where its sender stands
    static constexpr double CRASH_SEEN_RANGE = 400.0;  // players this near a new crash saw it
    static constexpr int64_t CRASH_LOOT_BASE = CrashLoot::ID_BASE;
    static constexpr int64_t CRASH_LOOT_SPAN = CrashLoot::ID_SPAN;
    static constexpr int64_t CRASH_NEVER_SEEN = -99999;
    struct CrashRecord {
        int planet = 0;
        glm::dvec3 spot{0.0};
        int64_t seed = 0;
        std::string variant;  // "arida" or empty
        double t = 0.0;       // uptime at creation
        bool done = false;
    };
    std::map<int64_t, CrashRecord> world_crashes;

    // server tables that live only in memory
    ServerClaims claims;
    AccountQuotas quotas;  // what each account keeps in the world
    std::map<int, std::map<int64_t, DropRecord>> world_drops;
    std::map<std::pair<int, int64_t>, PotCook> pot_cooks;
    // The jobs players filed on their stations, as the server saw them filed.
    StationJobs station_jobs;
    std::map<int64_t, std::pair<int, double>> sap_grower;  // sapling -> peer, Unix time asked
    // client
    std::set<int64_t> cracked;
    // The kit the server last sent this client (empty before it came).
    const engine::NetDict& server_kit() const { return _kit; }
    glm::dvec3 home_pos{0.0};
    int home_planet = 0;

    // --- fields
    Mode mode = Mode::OFF;
    int64_t world_seed = DEFAULT_SEED;
    std::string nick = "Игрок";
    std::filesystem::path world_file;
    std::filesystem::path account_file;
    HouseNet* house_net = nullptr;
    SkinNet* skin_net = nullptr;
    FishNet* fish_net = nullptr;
    int64_t town_version = 0;
    int server_port = 0;

    // client
    int64_t account = 0;
    std::string account_key;
    // Accounts that a server made because it did not know the device's own
    // account ("host:port" -> account, key): kept beside the own one, which
    // stays for the servers that know it.
    struct SpareAccount {
        int64_t account = 0;
        std::string key;
    };
    std::map<std::string, SpareAccount> spare_accounts;
    bool fresh_account = false;
    // The account file cannot be written (a read-only user folder): the
    // account lives only until the program ends, and the next start logs in
    // as a new player whose name the old account still holds.
    bool account_kept = true;
    // The text that says so, waiting for a screen: the game scene's HUD shows
    // it once and clears it; a main menu may show it instead.
    std::string account_notice;
    double last_heard = 0.0;
    std::string lost_reason;
    std::string last_reject;
    bool auto_rejoin = false;

    // both: the roster (never holds the local player)
    std::map<int, PeerEntry> peers;

    // server
    ServerWorld world;  // every table the world file keeps
    std::deque<std::pair<double, int>> online_log;
    std::map<int, engine::NetArray> states;  // latest PlayerStateRow per peer
    std::map<int, double> state_t;

    engine::Signal<> connected;
    engine::Signal<std::string> connect_failed;
    engine::Signal<> disconnected;
    engine::Signal<> roster_changed;
    // The server's sky clock: time of day, weather value, day counter.
    engine::Signal<double, double, int64_t> world_clock_received;
    // A lightning strike: planet, bolt id, direction, and whether it was made
    // for this client (its owner changes the blocks).
    engine::Signal<int, int64_t, glm::dvec3, bool> bolt_received;

    // --- the join stream (net_join.cpp)
    static constexpr double ASK_WORLD_GAP = 2.0;  // one restream a peer in this time

    // --- the local player and the other players' figures (net_avatars.cpp)
    static constexpr double SHOT_RANGE = 110.0;
    static constexpr int SHOT_DAMAGE_MAX = 40;
    static constexpr double PVP_SHOT_MAX = 20.0;
    // A blow on another player: refused above this, and from farther away.
    static constexpr double PVP_BLOW_MAX = 20.0;
    static constexpr double PVP_BLOW_REACH = 14.0;
    // Blows one sender may land on one player in a second: a saber strikes
    // every 0.38 s, a pack of mobs a client runs somewhat more often; shots
    // as a fast gun fires. Each with a margin.
    static constexpr int PVP_BLOWS_PER_SEC = 4;
    static constexpr int PVP_SHOTS_PER_SEC = 8;
    static constexpr int MOB_BLOWS_PER_SEC = 8;
    // A mob strikes a player from at most this far, and the client that
    // runs it stands within OBJECT_RANGE of the player.
    static constexpr double MOB_ATTACK_REACH = 60.0;
    // The damage one pvp_hurt may carry, whatever the server says.
    static constexpr double PVP_HURT_MAX = 20.0;
    enum class Blow { PVP, SHOT, MOB };
    // Whether `from` may hurt `target` now: both on one planet by the
    // server's record, the target outside the landing point's guard, within
    // `reach` of where the server has the sender, and the pair within its
    // rate. Counts the blow when it passes the rest.
    bool may_hurt(int from, int target, double reach, Blow kind);

    // --- weapons: the server's bag copy strikes, never the request (server_arms.h)
    ServerArms& arms() { return _arms; }
    // Where the server last accepted `peer` standing, on which planet; false
    // for a peer that never pushed.
    bool recorded_place(int peer, int& planet, glm::dvec3& feet) const;
    // The account record of a peer (null without one).
    const engine::Json* record_of(int peer) const;
    static constexpr double KIT_PLACE_WAIT = 1.5;
    static constexpr double SHIP_SPOT_MAX_R = 3300.0;  // a ship row higher than this is no spot
    Player* local_hero() const;
    // The other players' figures (net_figures.h).
    NetFigures& figures() { return _figures; }
    // Figures without model files (benchmarks and headless tests).
    bool avatar_models = true;
    // A relayed beam to draw: planet, start (moved to the shooter's gun), end,
    // weapon, hit. The World's part draws it; tests listen.
    engine::Signal<glm::dvec3, glm::dvec3, int, bool> shot_drawn;
    // pvp_hurt arrived for the local player: damage, who, from.
    engine::Signal<double, std::string, glm::dvec3> pvp_hurt_received;

    // --- planet change and ships (net_ships.cpp)
    // Called by the solar system after it loaded a planet online.
    void planet_changed(int planet);
    void ask_ship_build(int planet, int64_t pad_id);
    void ask_ship_release(int64_t sid);
    // A driven ship moves no faster than a cruise (900 m/s) with a margin,
    // and reaches another planet only from a flight, caught high above it.
    static constexpr double SHIP_SPEED_MAX = 1500.0;
    static constexpr double SHIP_STEP_MARGIN = 20.0;
    static constexpr double SHIP_ARRIVAL_HEIGHT = 1000.0;
    // A ship leaves for another planet only from above the old one's air.
    static constexpr double SHIP_DEPARTURE_HEIGHT = 420.0;
    // Below the departure height a ship climbs on its thrust (38 m/s²: about
    // 180 m/s at the top of the air) and its steps count over at most this
    // span: one push never carries it across the land.
    static constexpr double SHIP_AIR_SPEED = 300.0;
    static constexpr double SHIP_AIR_SPAN = 1.0;
    // A ship stands on the ground when a cell that is not air lies this far
    // under its base: the rule the ship lands by (water holds it up too), and
    // a pad is a prop, not a block, so its height lies between.
    static constexpr double SHIP_GROUND_BELOW[] = {0.2, 0.6, 1.0, 1.5, 2.0, 2.5};

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double delta) override;

private:
    // The one test seam (tests/net/net_test_seam.h): held-back messages,
    // crash bookkeeping and ship rows a test sets up or reads directly.
    friend struct NetTestSeam;

    // Calls the World, the hero, the HUD and the screens make through their
    // interfaces, and steps of the handlers that no other object needs.
    void ask_block(int planet, int face, int i, int j, int y, int blk) override;
    // The local hero (peer 0) or the nearest shown figure, the hero winning ties.
    std::optional<PlayerBody> nearest_body(const glm::dvec3& at) const override;
    void link_push_kit() override { push_kit(); }
    bool ask_chest_open(int planet, int64_t id) override;
    bool ask_chest_put(int planet, int64_t id, int item, int n) override;
    bool ask_chest_take(int planet, int64_t id, int item, int n) override;
    // Push-to-talk: "" when talking started or stopped, else the reason.
    std::string talk(bool on) override;
    // Shots (net_shots.cpp): the local player's shot, relayed to the others.
    void send_shot(const glm::dvec3& from, const glm::dvec3& to, int weapon, bool hit) override;
    void ask_pvp_shot(int target, double dmg) override;
    void ask_pvp(int target, double dmg) override;
    int town_chest_state(int bed) const override;
    // The server has `peer` standing at `feet` on `planet` as if it had
    // walked or flown there (scenes of the loopback rig are set up with it
    // through the test seam; the judge of the steps is tested on its own).
    void place_peer_for_test(int peer, int planet, const glm::dvec3& feet);
    // The bed the server saw an account's player sleep in (BED_KEY).
    std::optional<std::pair<int, glm::dvec3>> bed_of(int64_t acc) const;
    // Runs of each periodic job (diagnostics; tests read them through the seam).
    int64_t job_runs(ServerJob job) const { return _server_jobs.runs(size_t(job)); }
    int64_t job_runs(ClientJob job) const { return _client_jobs.runs(size_t(job)); }
    // The planet the local World shows (0 without one).
    int shown_planet() const;

    // The typed links the World, the hero, the HUD and the screens hold
    // (BlockNet, ObjectNet, PlayerOnline, HudNet, AvatarLink, OnlineService,
    // TalkLink): reached through those interfaces only.
    // The server boot of the program started with --server; false when the
    // port could not be opened (the tree is then asked to quit with code 1).
    bool boot_server();
    bool net_online() const override { return is_net(); }
    bool net_client() const override { return mode == Mode::CLIENT; }
    bool net_spawn_guarded(const glm::dvec3& pos) const override { return SpawnGuard::contains(pos); }
    int64_t net_account() const override { return account; }
    bool online_game() const override { return is_net(); }
    std::string online_nick() const override { return nick; }
    bool objects_online() const override { return is_net(); }
    bool objects_client() const override { return mode == Mode::CLIENT; }
    bool spawn_guarded(const glm::dvec3& pos) const override { return SpawnGuard::contains(pos); }
    int64_t online_account() const override { return account; }
    void online_push_kit() override { push_kit(); }
    // A home point counts as set beyond 1 m from the centre.
    std::optional<std::pair<glm::dvec3, int>> online_home() const override {
        if (glm::dot(home_pos, home_pos) <= 1.0) return std::nullopt;
        return std::make_pair(home_pos, home_planet);
    }
    bool link_online() const override { return is_net(); }
    bool link_is_server() const override { return is_server(); }
    double link_silence() const override { return silence(); }
    double link_silence_warn() const override { return SILENCE_WARN; }
    int link_ping_ms() const override { return ping_ms(); }
    int link_others() const override { return int(peers.size()); }
    std::string link_lost_reason() const override { return lost_reason; }
    void link_set_auto_rejoin(bool on) override { auto_rejoin = on; }
    void link_leave() override { leave(); }
    engine::Signal<>& link_disconnected() override { return disconnected; }
    int64_t pager_account() const override { return account; }
    std::string pager_key() const override { return account_key; }
    std::vector<PagerContact> pager_contacts() const override;
    std::vector<PagerRow> pager_thread(int64_t with) const override;
    int pager_unread(int64_t from) const override { return _pager.unread(from); }
    void pager_clear_unread(int64_t from) override { _pager.clear_unread(from); }
    void pager_ask_contacts() override { _pager.ask_contacts(); }
    void pager_ask_thread(int64_t with) override { _pager.ask_mail(with); }
    void pager_send(int64_t to, const std::string& text) override { _pager.ask_mail_send(to, text); }
    engine::Signal<>* pager_changed() override { return &_pager.changed; }
    void load_account();
    std::string apply_recovery_code(const std::string& code);
    bool voice_online() const override { return mode == Mode::CLIENT; }
    std::vector<ContactRow> contacts_for(int64_t me) const;
    int64_t client_ticks() const { return _client_ticks; }
    int64_t account_of(int peer) const;
    static std::string wild_region(int planet, const glm::dvec3& pos);
    GraveNet* grave_link() override;
    // Gives the hero's new grave its id and reports it with its loot.
    void report_grave(Corpse& grave) override;
    void attach_local_player(Player* p);
    // The server-kept kit onto the hero (net_kit_link.cpp); false without one.
    bool apply_kit(Player& p);
    // Once a login, KIT_PLACE_WAIT after the kit arrived: on the planet of the
    // kit's last place (else the home's, else the first), the hero in its bed
    // there, else beside its own ship there, else in a bed of the town, else
    // at the landing beacon.
    void place_on_login();
    // Beside the account's first known ship on the planet (5 m to the side,
    // 1.5 m up); none without an account or such a ship.
    std::optional<glm::dvec3> own_ship_spot(int planet) const;
    // A state row from the local player; false when there is none to send.
    bool push_state();
    std::string online_host() const override { return host(); }
    int online_port() const override { return PORT; }
    void reload_account() override { load_account(); }
    int64_t account_number() const override { return account; }
    std::string account_code() const override { return recovery_code(); }
    std::string apply_code(const std::string& code) override { return apply_recovery_code(code); }
    bool start_join(const std::string& ip, int port, const std::string& who) override { return join(ip, port, who); }
    void stop_join() override { leave(); }
    bool made_fresh_account() const override { return fresh_account; }
    engine::Signal<>& joined() override { return connected; }
    engine::Signal<std::string>& join_failed() override { return connect_failed; }
    bool avatar_online() const override { return is_net(); }
    bool avatar_guarded(const glm::dvec3& pos) const override { return SpawnGuard::contains(pos); }
    void ask_ship_seat(int64_t sid) override;
    void ask_town_kit(int bed) override;
    void ask_town_chest_open(int bed) override;

    // The handlers' own working state and steps (net_*.cpp).
    // Makes the node "Voice" on a client when it is missing.
    void _ensure_voice();
    // Arrival points a push may land on whatever came before: the account's
    // bed on that planet, the ships there; a point in the landing point's
    // column counts as one by itself.
    std::vector<glm::dvec3> _arrivals(int peer, int planet, const glm::dvec3& pos) const;
    // The same, with a rig's placement by word (Config::rig_placement).
    std::vector<glm::dvec3> _rig_arrivals(int peer, int planet, const glm::dvec3& pos) const;
    void _note_bed(int peer, const engine::Json& kit);
    // Where a player the server has no place for is put back: on the ground
    // of the landing point's column.
    glm::dvec3 _landing_feet(int planet);
    // A planet change is the server's to allow: the same planet, its
    // recorded bed's, or the planet of a flight it saw.
    bool _may_change_planet(int peer, int planet) const;
    void _keep_place(int64_t acc);
    void _recall_place(int64_t acc);
    bool _too_far(int peer, const glm::dvec3& pos, double limit = REACH_LIMIT) const;
    // Farther than `limit` from where the server's push judge has the peer.
    bool _beyond_reach(int peer, int planet, const glm::dvec3& pos, double limit) const;
    bool _prop_guarded(int planet, const engine::Json& row) const;
    // Ground or a placed block under or beside a point (ground_check.h).
    bool _stands(int planet, const glm::dvec3& pos);
    std::unique_ptr<GroundCheck> _ground;
    std::unique_ptr<ServerBlockView> _blocks_view;
    DigJudge _dig_judge;  // each account's digging time (net_edits.cpp)
    // The tool a peer digs the block with: the fastest its kit copy holds,
    // else one it may have made since (bought into the copy), else -1.
    int _dig_tool(int peer, int block);
    // A held prop takes the cell (world/prop_footprint.h), by the props the
    // join stream's index files near it.
    bool _prop_takes(int planet, const GridCell& cell);
    std::unique_ptr<BlockView> _blocks_given;  // from Config::make_blocks
    bool _may_use(int from, int64_t owner) const;
    // The server's copy of the sender's bag (net_kits.cpp, KitLedger): what a
    // put, drop, grave or placing may take out of it (all or none with
    // `whole`), and what a take gives back into it.
    int64_t _kit_debit(int peer, int64_t item, int64_t n, bool whole);
    void _kit_grant(int peer, int64_t item, int64_t n);
    // The kit as the server keeps it (the cleaning of every field).
    static engine::Json _clean_kit(const engine::Json& kit);
    void _sweep_drops();
    void _tick_saplings();
    void _tick_pots(double step);
    // Client: messages held back until the World exists, replayed in order.
    bool _defer_until_world(std::string_view method, const engine::NetArgs& args);
    void _flush_pending_world();
    std::map<int, double> _crash_last;       // peer -> uptime of its last accepted proposal
    std::map<int, int64_t> _crash_day;       // planet -> game day of its last crash
    std::map<int64_t, int64_t> _crash_seen;  // account -> game day it was near a new crash
    int64_t _crash_counter = 0;
    int64_t _crash_loot_counter = 0;
    int64_t _next_crash_loot_id();
    void _forget_old_crashes();
    // The cargo of an opened wreck as drops around its spot, for everyone on the planet.
    void _crash_loot(const CrashRecord& crash);
    // Every crash not yet opened, with its age (a login or a planet change).
    void _send_crashes(int peer);
    std::map<int64_t, double> _town_kit_t;
    TownBeds _town_beds{SpawnTown::BEDS};  // who sleeps where in the spawn town
    engine::NetDict _kit;
    std::vector<std::pair<std::string, engine::NetArgs>> _pending_world;
    std::unique_ptr<NetHouseLink> _house_link;  // what house_net reads of this node
    bool _shot_too_far(int from, const glm::dvec3& pos) const;
    // A driven ship's pose, 15 times a second, after the player's state.
    void _push_ships();
    std::map<int64_t, engine::NetArray> _ship_rows;  // client: the last row of every ship
    std::map<int64_t, glm::dvec3> _ship_step;         // server: each ship's last step
    std::map<int64_t, double> _ship_t;                // server: when its pose was last taken
    bool _ship_step_ok(int64_t sid, const ShipRecord& was, int planet, const glm::dvec3& to) const;
    bool _ship_on_ground(int planet, const glm::dvec3& at);

    using Handler = void (Net::*)(const engine::NetArgs&);
    struct HandlerRow {
        std::string_view name;
        Handler handler;
    };
    // The Net node's own messages; the catalogue's other rows are handled by
    // its sibling nodes (the mobs', skins' and houses' links), which register
    // their own handlers.
    static const HandlerRow REQUEST_HANDLERS[];
    static const HandlerRow ANSWER_HANDLERS[];
    void register_handlers();

    void server_tick();
    void client_tick();
    void seed_town();
    void send_world(int peer, int only_planet);

    // connection events
    void on_peer_connected(int id);
    void on_peer_disconnected(int id);
    void on_connected_to_server();
    void on_connection_failed();
    void on_server_disconnected();
    void lose_connection(const std::string& reason);

    // login and roster
    void srv_version(const engine::NetArgs& a);
    void srv_hello(const engine::NetArgs& a);
    void srv_push(const engine::NetArgs& a);
    void cli_put_back(const engine::NetArgs& a);
    void cli_welcome(const engine::NetArgs& a);
    void cli_peer_here(const engine::NetArgs& a);
    void cli_peer_gone(const engine::NetArgs& a);
    void cli_world_clock(const engine::NetArgs& a);
    void cli_bolt(const engine::NetArgs& a);
    void cli_rejected(const engine::NetArgs& a);
    void cli_sync(const engine::NetArgs& a);
    void refuse(int peer, const std::string& text, const std::string& event);
    void srv_voice_up(const engine::NetArgs& a);
    void srv_ask_bolt_clear(const engine::NetArgs& a);
    void cli_voice_down(const engine::NetArgs& a);
    void srv_ask_world(const engine::NetArgs& a);
    void srv_ask_shot(const engine::NetArgs& a);
    void srv_ask_pvp_shot(const engine::NetArgs& a);
    void srv_ask_pvp(const engine::NetArgs& a);
    void cli_shot_fx(const engine::NetArgs& a);
    void cli_pvp_hurt(const engine::NetArgs& a);
    void make_join_stream();
    void srv_ask_contacts(const engine::NetArgs& a);
    void srv_ask_mail(const engine::NetArgs& a);
    void srv_ask_mail_send(const engine::NetArgs& a);
    void cli_contacts_list(const engine::NetArgs& a);
    void cli_mail_thread(const engine::NetArgs& a);
    void cli_mail_in(const engine::NetArgs& a);
    void cli_server_wiped(const engine::NetArgs& a);
    // Out of the roster now, the connection closed after the last word.
    void _drop_peer(int id, const std::string& text);
    std::string recovery_code() const;
    void load_world();
    JoinStream* join_stream() const { return _join.get(); }
    ServerShips* server_ships() const { return _ships.get(); }
    // WorldStamp: the clock, town and peer counter into the tables before a save.
    void stamp_world() override;
    // AdminHost: the steps of the operator's operations (net_admin.cpp).
    std::filesystem::path user_dir() const override;
    void drop_peer(int peer, const std::string& text) override;
    void close_everyone_after(double seconds) override;
    void clear_world(bool keep_players) override;
    double unix_now() const override;
    void _clear_world_tables(bool keep_players);
    void srv_ask_ship_build(const engine::NetArgs& a);
    void srv_ask_ship_seat(const engine::NetArgs& a);
    void srv_push_ship(const engine::NetArgs& a);
    void srv_ask_ship_release(const engine::NetArgs& a);
    void cli_put_ship(const engine::NetArgs& a);
    void cli_ship_sync(const engine::NetArgs& a);
    void cli_ship_gone(const engine::NetArgs& a);
    void cli_ship_seat(const engine::NetArgs& a);
    void cli_ship_carry(const engine::NetArgs& a);
    void make_server_ships();
    void watch_logins();
    void relay_states();
    void send_bolts(double step);
    void check_silent_players();
    bool menu_shown() const;
    void push_kit();
    void account_not_kept();
    void show_account_notice();

    // the shared world's handlers, registered from their own table
    static const HandlerRow WORLD_REQUEST_HANDLERS[];
    static const HandlerRow WORLD_ANSWER_HANDLERS[];
    static std::span<const HandlerRow> world_requests();
    static std::span<const HandlerRow> world_answers();
    std::map<std::string_view, Handler> _answer_by_name;  // for the replay of held-back messages
    void srv_ask_block(const engine::NetArgs& a);
    void srv_ask_clear(const engine::NetArgs& a);
    void srv_ask_tree(const engine::NetArgs& a);
    void srv_ask_prop(const engine::NetArgs& a);
    void srv_ask_prop_gone(const engine::NetArgs& a);
    void srv_ask_prop_state(const engine::NetArgs& a);
    void srv_ask_safe_touch(const engine::NetArgs& a);
    void srv_ask_kit(const engine::NetArgs& a);
    void srv_ask_town_kit(const engine::NetArgs& a);
    void srv_ask_plant(const engine::NetArgs& a);
    void srv_ask_wild_potato(const engine::NetArgs& a);
    void srv_ask_plant_gone(const engine::NetArgs& a);
    void srv_ask_sapling(const engine::NetArgs& a);
    void srv_ask_sapling_gone(const engine::NetArgs& a);
    void srv_ask_drop(const engine::NetArgs& a);
    void srv_ask_drop_take(const engine::NetArgs& a);
    void srv_ask_lamp_put(const engine::NetArgs& a);
    void srv_ask_lamp_take(const engine::NetArgs& a);
    void srv_ask_chest_open(const engine::NetArgs& a);
    void srv_ask_chest_put(const engine::NetArgs& a);
    void srv_ask_chest_take(const engine::NetArgs& a);
    void srv_ask_pot_cook(const engine::NetArgs& a);
    void srv_ask_pot_power(const engine::NetArgs& a);
    void srv_ask_corpse(const engine::NetArgs& a);
    void srv_ask_corpse_take(const engine::NetArgs& a);
    void srv_ask_corpse_open(const engine::NetArgs& a);
    void srv_ask_corpse_take_item(const engine::NetArgs& a);
    void srv_ask_crash(const engine::NetArgs& a);
    void srv_ask_crash_done(const engine::NetArgs& a);
    void cli_crash(const engine::NetArgs& a);
    void cli_crash_done(const engine::NetArgs& a);
    // The grave a sender on its planet and within reach may open; a locked
    // one is refused with its notice (null).
    CorpseRecord* _grave_to_open(int from, int64_t planet, int64_t id);
    void cli_claim_denied(const engine::NetArgs& a);
    void cli_put_block(const engine::NetArgs& a);
    void cli_world_chunk_edits(const engine::NetArgs& a);
    void cli_put_prop(const engine::NetArgs& a);
    void cli_take_prop(const engine::NetArgs& a);
    void cli_put_prop_state(const engine::NetArgs& a);
    void cli_world_chunk_props(const engine::NetArgs& a);
    void cli_cracked_add(const engine::NetArgs& a);
    void cli_cracked_set(const engine::NetArgs& a);
    void cli_put_kit(const engine::NetArgs& a);
    void cli_town_kit_ready(const engine::NetArgs& a);
    void cli_chest_state(const engine::NetArgs& a);
    void cli_chest_taken(const engine::NetArgs& a);
    void cli_pot_cook(const engine::NetArgs& a);
    void cli_chest_spill(const engine::NetArgs& a);
    void cli_put_plant(const engine::NetArgs& a);
    void cli_take_plant(const engine::NetArgs& a);
    void cli_put_sapling(const engine::NetArgs& a);
    void cli_sapling_gone(const engine::NetArgs& a);
    void cli_sapling_grow(const engine::NetArgs& a);
    void cli_put_drop(const engine::NetArgs& a);
    void cli_drop_gone(const engine::NetArgs& a);
    void cli_drop_taken(const engine::NetArgs& a);
    void cli_put_lamp(const engine::NetArgs& a);
    void cli_lamp_gone(const engine::NetArgs& a);
    void cli_lamp_taken(const engine::NetArgs& a);
    void cli_put_corpse(const engine::NetArgs& a);
    void cli_corpse_gone(const engine::NetArgs& a);
    void cli_corpse_loot(const engine::NetArgs& a);
    void cli_corpse_info(const engine::NetArgs& a);
    void cli_corpse_items(const engine::NetArgs& a);
    void cli_corpse_got(const engine::NetArgs& a);
    void deny(int peer, const std::string& text);
    bool planet_ok(int64_t planet) const { return planet >= 0 && planet < PLANET_COUNT; }
    // A request about a planet counts only from a player standing on it (the
    // planet of its latest state, 0 before the first).
    bool _sender_on(int from, int64_t planet) const;
    std::unique_ptr<NetPropLink> _prop_link;
    std::unique_ptr<NetGraveLink> _grave_link;
    engine::Rng* _world_rng();
    std::unique_ptr<engine::Rng> _rng_store;
    double _pot_acc = 0.0;
    // Client: plants and saplings this client just asked for, id -> time,
    // so that the server's refusal gives the seed back.
    std::map<int64_t, double> _fresh_asks;

    Config _config;
    engine::RemoteCalls _rpc;
    std::unique_ptr<SkyClock> _clock;
    std::unique_ptr<BoltSchedule> _bolts;
    std::unique_ptr<MobNet> _mobs;
    std::unique_ptr<ServerShips> _ships;
    bool _children_made = false;
    bool _boot_failed = false;
    ServerSave _save{*this, *this};
    double _send_left = 0.0;
    Countdowns _server_jobs{SERVER_JOBS};
    Countdowns _client_jobs{CLIENT_JOBS};
    int64_t _server_ticks = 0;
    int64_t _client_ticks = 0;
    FloodGuard _ask_count;
    FloodGuard _any_count{FloodGuard::ANY_PER_SEC};
    PushJudge _push_judge;
    AddressPace _new_accounts{NEW_ACCOUNTS_PER_MINUTE, 60.0};
    AddressPace _new_accounts_day{NEW_ACCOUNTS_PER_DAY, 86400.0};
    NetVoiceLink _voice_link{*this};

    // server, per peer
    std::map<int, int> _proto;
    std::map<int, double> _hello_due;   // connected, no accepted hello yet
    std::map<int, double> _close_at;    // refused: closed a moment later
    std::map<int, double> _timeout_due;

    // client
    std::string _server_addr;  // "host:port" of the running attempt
    int64_t _own_account = 0;  // the device's own account, as the file's top level holds it
    std::string _own_key;
    int64_t _prop_counter = 0;
    bool _short_set = false;
    bool _account_warned = false;
    uint64_t _rx_bytes = 0;

    // join stream (server)
    std::unique_ptr<JoinStream> _join;
    std::map<int, double> _ask_world_at;
    FloodGuard _shot_count{FloodGuard::SHOTS_PER_SEC};
    // Removals of props the server does not hold, passed on a second.
    FloodGuard _gone_relays{5};
    PairPace _blow_pace{PVP_BLOWS_PER_SEC};
    PairPace _shot_pace{PVP_SHOTS_PER_SEC};
    PairPace _mob_pace{MOB_BLOWS_PER_SEC};
    ServerArms _arms{*this};
    ServerAdmin _admin{*this, *this};
    PagerClient _pager{*this};

    // local player and figures (client)
    engine::NodeRef _local;
    NetFigures _figures{*this};
    bool _kit_applied = false;
    bool _placed = false;
    bool _welcomed = false;  // the server let this client in (a refusal after it is a kick)
    double _kit_at = -1.0;  // when the login's kit arrived
};
