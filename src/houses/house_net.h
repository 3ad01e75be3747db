#pragma once
// The server's houses and cats, a child of Net in every process. On the
// dedicated server it is the one authority over chest houses and house cats:
// clients report the houses they see, the server decides when mice move in,
// what they steal from the chest's server-side contents, when a cat clears
// them, where a broken burrow's stash falls, which cats exist, who owns each
// and which client drives each (house_net_server.cpp). Its section of the
// world file keeps all of it across restarts (house_net_file.cpp). On a
// client it carries house life's requests to the server and hands the
// server's answers to house life, only for the planet in play.
//
// Messages (all on channel 0, path "Net/HouseNet"; planet 0..5, cid a chest's
// prop id, id a cat id, st a cat's state number):
//   ask_hello(planet)                           client: greets; gets cat_info and house_state
//   ask_house(planet, cid, cands)               client: a house with up to 8 burrow rows
//   ask_house_gone(planet, cid)                 client: the house test failed
//   ask_mouse_caught(planet, cid)               client: one mouse fewer
//   ask_burrow_gone(planet, cid, idx)           client: a burrow's wall block is gone
//   ask_cat_spawn(planet, cid, pos, coat)       client: a wild cat (cid -1: the town cat)
//   cat_pos(planet, id, pos, fwd, st)           driver: unreliable, every 0.2 s
//   ask_cat_feed(planet, id, cid, home, rest)   client: always answered with cat_fed
//   ask_cat_home(planet, id, cid, home, rest)   owner: moves its cat's house
//   ask_cat_pet(planet, id)                     client: cat_petted to the driver or back
//   house_state(planet, cid, st)                server: {start, burrows, mice}, {} for gone
//   house_theft(planet, cid, item)              server: within 30 m of the house
//   house_cleared(planet, cid, back)            server: within 60 m of the house
//   cat_info(planet, id, info)                  server: the cat's record and its driver
//   cat_seen(planet, id, pos, fwd, st)          server: unreliable puppet moves
//   cat_fed(planet, id, ok, why)                server: the feeding's answer
//   cat_petted(planet, id, by)                  server: by is the petting peer
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/rng.h"
#include "engine/files/json_file.h"
#include "engine/net/net_value.h"
#include "engine/scene/node.h"
#include "houses/house_grid.h"
#include "items/contents.h"

class HouseLife;
namespace engine {
class RemoteCalls;
}

// What HouseNet asks of the network node (Net answers, net_house_link.cpp).
class HouseNetHost {
public:
    virtual ~HouseNetHost() = default;
    virtual engine::RemoteCalls& rpc() = 0;
    virtual bool is_server() const = 0;
    virtual bool is_online_client() const = 0;
    virtual bool connected() const = 0;
    // The guards every request passes first (server, budget, roster).
    virtual bool admit(bool counted) = 0;
    // A logged-in peer as the server has it: its own record of where the
    // peer stands and on which planet, never the peer's word.
    struct Peer {
        int id = 0;
        int64_t acc = 0;
        std::string nick;
        glm::dvec3 pos{0.0};
        int planet = 0;
        bool placed = false;  // false until the server accepted a place: then it is near nothing
    };
    virtual std::vector<Peer> peers() const = 0;  // roster order
    // A chest's prop row: its position and builder; none when the row is
    // missing, short or not a chest.
    struct ChestRow {
        glm::dvec3 pos{0.0};
        int64_t built_by = 0;
    };
    virtual std::optional<ChestRow> chest_row(int planet, int64_t id) const = 0;
    virtual bool is_town_prop(int64_t id) const = 0;
    // Whether the peer may open the chest: false for a chest inside its
    // builder's claim when the peer is neither the builder nor let in.
    virtual bool may_open_chest(int peer, int planet, int64_t id) const = 0;
    // The chest's server-side contents, made empty when absent.
    virtual std::map<int64_t, int64_t>& bio_of(int planet, int64_t id) = 0;
    // Sends the chest's new contents to the peers that may see them.
    virtual void chest_changed(int planet, int64_t id) = 0;
    // A server drop, entered and broadcast with put_drop.
    virtual void put_drop(int planet, int64_t id, int item, int count, const glm::dvec3& pos) = 0;
    virtual void mark_dirty() = 0;
    virtual bool in_spawn_guard(const glm::dvec3& pos) const = 0;
    // Game days of the server clock.
    virtual double game_days() const = 0;
    virtual double seconds() const = 0;
};

class HouseNet final : public engine::Node {
public:
    static constexpr std::string_view PATH = "Net/HouseNet";
    static constexpr double START_DAYS = 0.4;
    static constexpr double STEAL_DAYS = 0.13;
    static constexpr double CLEAR_DAYS = 1.0;
    static constexpr double RETURN_DAYS = 3.0;
    static constexpr int STASH_MAX = 24;
    static constexpr int MICE = 3;
    static constexpr double REGROW_DAYS = 0.3;
    static constexpr double DRIVE_R = 70.0;
    static constexpr int CAT_MAX = 12;
    static constexpr double CAT_GAP = 80.0;
    static constexpr double SEEN_R = 150.0;
    static constexpr int CANDS_MAX = 8;
    // The house test fills at most this many columns from the chest's along
    // each axis, on the chest's own layer: no burrow row lies beyond.
    static constexpr int GRID_REACH = 7;
    // How near the sender stands for a report about the house it sees.
    static constexpr double REPORT_R = 100.0;
    static constexpr double BURROW_R = 30.0;
    static constexpr int64_t DROP_BASE = 950000000000;
    static constexpr int ST_SLEEP = 3;
    static constexpr int64_t TOWN_CID = -1;
    static constexpr double TOWN_CAT_WAIT = 0.5;
    static constexpr const char* TEXT_NOT_YOURS = "Это кот игрока %s - кормит его только хозяин";
    static constexpr const char* TEXT_SECOND_CAT = "У тебя уже есть кот - второго не приручить";

    using Row = std::array<int, 5>;  // face, i, j, layer, side
    struct House {
        glm::dvec3 pos{0.0};
        double found = 0.0, start = -1.0, next = 0.0;
        std::vector<Row> burrows;
        std::map<int, int> stash;
        int mice = MICE;
        double cleared = -1.0, cat_since = -1.0, regrow = -1.0;
        std::vector<Row> cands;
    };
    struct Cat {
        glm::dvec3 pos{0.0}, fwd{0.0, 0.0, -1.0};
        int st = 0, coat = 0;
        bool tamed = false;
        int64_t acc = 0;
        std::string nick;
        int64_t house = 0;
        glm::dvec3 home{0.0}, rest{0.0};
        int driver = 0;
        bool town = false;
    };

    HouseNet() : engine::Node("HouseNet") {}

    HouseNetHost* net = nullptr;  // set before the node is added
    HouseLife* life = nullptr;    // the client's house life, set by it

    std::map<int, std::map<int64_t, House>> houses;
    std::map<int, std::map<int64_t, Cat>> cats;
    int64_t next_cat = 1;

    // The "house_net" section of the world file.
    engine::Json save_data() const;
    void load_data(const engine::Json& d);
    void server_tick(double dt);
    void peer_left(int id);
    void prop_gone(int planet, int64_t cid);
    // Passes run by the tick; tests call them directly.
    void house_pass();
    void driver_pass();
    bool greeted(int peer) const { return _ok.count(peer) != 0; }
    // A logged-in peer said hello for a planet: it hears of houses and cats from now on.
    void greet(int peer, int planet);

    // Client side: ask_hello for the planet in play, and any request while
    // the link is up (dropped, never queued, while it is down).
    void client_hello(int planet);
    void ask(std::string_view name, engine::NetArgs args);
    int own_peer() const;

    // Handlers (the remote-call layer calls them with the sender set).
    void srv_ask_hello(const engine::NetArgs& a);
    void srv_ask_house(const engine::NetArgs& a);
    void srv_ask_house_gone(const engine::NetArgs& a);
    void srv_ask_mouse_caught(const engine::NetArgs& a);
    void srv_ask_burrow_gone(const engine::NetArgs& a);
    void srv_ask_cat_spawn(const engine::NetArgs& a);
    void srv_cat_pos(const engine::NetArgs& a);
    void srv_ask_cat_feed(const engine::NetArgs& a);
    void srv_ask_cat_home(const engine::NetArgs& a);
    void srv_ask_cat_pet(const engine::NetArgs& a);

    static engine::NetDict house_public(const House* h);
    static engine::NetDict cat_public(const Cat& c);

protected:
    void _enter_tree() override;

private:
    int _from_ok(int64_t planet) const;
    // The sender of a report about a house: on the planet, placed by the
    // server within `reach` of the house's chest and allowed to open it;
    // 0 otherwise.
    int _reporter(int64_t planet, int64_t cid, double reach) const;
    // The burrow rows of a report that lie in the house grid of the chest
    // standing at `chest`, at most CANDS_MAX of them.
    static std::vector<Row> _clean_rows(const engine::NetValue& list, const glm::dvec3& chest);
    std::optional<HouseNetHost::Peer> _peer(int id) const;
    int _sender() const;
    void _send(int peer, std::string_view name, engine::NetArgs args);
    void _to_planet(int planet, std::string_view name, const engine::NetArgs& args, const glm::dvec3* near = nullptr,
                    double within = 0.0, int except = 0);
    void _house_state_to_planet(int planet, int64_t cid);
    void _cat_info_to_planet(int planet, int64_t id);
    void _theft(int planet, int64_t cid, House& h);
    void _clear(int planet, int64_t cid, House& h, double t);
    void _spill(int planet, int item, int count, const glm::dvec3& at);
    void _set_home(int planet, Cat& c, int64_t cid, const glm::dvec3& home, const glm::dvec3& rest);
    static glm::dvec3 _mouth(const Row& r);
    void _wire();
    double _t() const;
    bool _client_for(int64_t planet) const;
    void cli_house_state(const engine::NetArgs& a);
    void cli_house_theft(const engine::NetArgs& a);
    void cli_house_cleared(const engine::NetArgs& a);
    void cli_cat_info(const engine::NetArgs& a);
    void cli_cat_seen(const engine::NetArgs& a);
    void cli_cat_fed(const engine::NetArgs& a);
    void cli_cat_petted(const engine::NetArgs& a);

    std::map<int, int> _ok;  // greeted peer -> planet of its hello
    std::vector<int> _ok_order;
    int64_t _next_drop = 1;
    double _town_cat_gone = -100.0;
    double _house_left = 2.0;
    double _driver_left = 1.0;
    bool _wired = false;
    engine::Rng _rng{0x636174};
};
