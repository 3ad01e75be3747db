#pragma once
// The mob half of the online game. On the dedicated server it keeps one
// record per mob (kind, hit points, owner, last position) keyed by planet
// and id, the dead list and the row table; it answers claims, takes the
// owners' rows, sends each peer its own planet's rows every tick, hands a
// mob to a player more than 4 m nearer every 2 s, judges hits and shots,
// names the killer (who alone gets the loot) and passes creatures' blows on
// to other players. On a client it sends the owned mobs' rows every tick and
// applies the server's mob messages to the World's mobs (MobLink). The
// server never simulates a mob.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>

#include <glm/vec3.hpp>

#include "engine/net/net_value.h"
#include "net/rate_budget.h"

class MobLink;
class Net;

class MobNet {
public:
    static constexpr double MOB_RESPAWN = 1200.0;
    static constexpr double HIT_REACH = 14.0;
    static constexpr double WOLF_GUARD = 4.0;
    static constexpr double SHOT_RANGE = 110.0;
    static constexpr int SHOT_DAMAGE_MAX = 40;
    static constexpr double HAND_MARGIN = 4.0;
    // A client claims the mobs it makes about its player: on its own planet,
    // never farther than its farthest loaded chunk (16 chunks each way).
    static constexpr double CLAIM_REACH = 450.0;
    static constexpr int KIND_MAX = 17;
    // Claims one peer may own at once: a peer cannot fill the server's tables.
    static constexpr int OWN_CAP = 400;
    // Dead mobs remembered at most; past it the longest dead are forgotten
    // (a mob dead for good may then be met again, far better than a server
    // whose memory grows with every kill of a made-up id).
    static constexpr size_t DEAD_MAX = 20000;
    // Bounds on numbers from the wire: hit points claimed and a blow's damage.
    static constexpr int HP_MAX = 1000;
    static constexpr int HIT_MAX = 100;
    static constexpr double ATTACK_MAX = 20.0;
    static constexpr double POS_FAR = 1.0e5;
    // Server hit points by kind; kind 0 takes the claimed value.
    static constexpr std::array<int, KIND_MAX + 1> MOB_HP = {0, 4, 6, 30, 150, 20, 90, 14, 120, 18, 160, 22, 140, 120, 10, 6, 6, 10};
    // What a kill is worth to the killer's gain pool, by kind.
    static constexpr std::array<double, KIND_MAX + 1> MOB_GAIN = {6, 6, 8, 30, 110, 20, 110, 12, 120,
                                                                  15, 90, 12, 70, 70, 8, 30, 30, 30};
    static constexpr int MOB_CHICKEN = 0;
    static constexpr int MOB_WOLF = 14;
    static constexpr int MOB_GUARD = 15;
    static constexpr int MOB_GUNNER = 16;
    static constexpr int MOB_SPIDER = 17;
    // A guard robot's blow comes from where the server last saw it: a punch
    // reaches a few metres, a bolt no farther than it flies in its life
    // (26 m/s for 2.2 s) plus its hit radius.
    static constexpr double SOURCE_SLACK = 4.0;
    static constexpr double PUNCH_REACH = 2.2 + SOURCE_SLACK;
    static constexpr double BOLT_REACH = 26.0 * 2.2 + 0.6;
    // A Kvarra throws at prey within 22 m; the spear flies about a second to
    // it, in which the prey may run some 8 m, and strikes within 0.75 m.
    static constexpr int MOB_KVARRA = 11;
    static constexpr double SPEAR_REACH = 22.0 + 8.0 + 0.75 + SOURCE_SLACK;
    // A sand worm bites within its reach of 3.4 m (+0.4) of where the server saw it.
    static constexpr int MOB_SAND_WORM = 13;
    static constexpr double WORM_REACH = 3.4 + 0.4 + SOURCE_SLACK;

    // A kill earns only for a mob the server has known alive this long: a
    // mob claimed where the sender stands and killed at once is made up.
    static constexpr double KNOWN_ALIVE = 10.0;
    // What kills may earn one peer: this much a second, up to the cap (two
    // of the strongest kinds at once).
    static constexpr double KILL_PAY_PER_SEC = 2.0;
    static constexpr double KILL_PAY_CAP = 240.0;
    // The source of a blow the sender reports: one of its mobs this near.
    static constexpr double SOURCE_REACH = 2.0 * SOURCE_SLACK;

    struct Record {
        int kind = 0;
        int hp = 0;
        int full_hp = 0;   // at the claim
        int owner = 0;
        glm::dvec3 pos{0.0};
        double born = 0.0;  // server time of the claim
    };
    using Key = std::pair<int, int64_t>;  // planet, id: ids repeat across planets

    // Installs the mob handlers on the Net's remote calls.
    explicit MobNet(Net& net);

    // Server: every tick the rows go out; `hand_off` when the 2-s job is due.
    void server_tick(bool hand_off);
    // Client: every tick the owned mobs' rows go to the server.
    void client_tick();

    // A link of its own instead of the World's (tools and tests).
    void set_link(MobLink* link) { _own_link = link; }

    const std::map<Key, Record>& records() const { return _records; }
    const std::map<Key, engine::NetValue>& rows() const { return _rows; }
    bool dead_listed(int planet, int64_t id) const { return _dead.count({planet, id}) != 0; }
    size_t dead_count() const { return _dead.size(); }
    // With the hand-off: mobs whose respawn time has come leave the dead
    // list, and the list is cut to DEAD_MAX.
    void prune_dead();
    int owned_by(int peer) const;
    // The server's rule for one hit or shot, after the request checks.
    void apply_damage(const Key& key, int damage, int hitter);
    // Whether the kill of `rec` by `hitter` earns its gain: a mob known alive
    // a while, of a kind its planet hosts, the hitter within a shot's range
    // of it by the server's records (or its wolf at it), within the
    // hitter's pay budget (spent when it earns).
    bool kill_pays(const Key& key, const Record& rec, int hitter);
    // A wiped world: no mob, no dead mark, no row left.
    void clear();
    // The hand-off pass on its own (tests call it directly).
    void hand_off();

private:
    MobLink* _link() const;
    bool _from_server() const;
    // The sender's last reported position, if it reported one.
    bool _peer_pos(int peer, glm::dvec3& out, int* planet = nullptr) const;

    // server requests
    void _ask_claim(const engine::NetArgs& a);
    void _push(const engine::NetArgs& a);
    void _ask_hit(const engine::NetArgs& a);
    void _ask_shot(const engine::NetArgs& a);
    void _ask_free(const engine::NetArgs& a);
    void _ask_attack(const engine::NetArgs& a);
    // client answers
    void _owner(const engine::NetArgs& a);
    void _put(const engine::NetArgs& a);
    void _sync(const engine::NetArgs& a);
    void _knock(const engine::NetArgs& a);
    void _loot(const engine::NetArgs& a);
    void _gone(const engine::NetArgs& a);
    void _hurt(const engine::NetArgs& a);

    void _erase(const Key& key);
    bool _wolf_guards(int planet, int peer, const glm::dvec3& at) const;
    // The mob of a kind `peer` drives standing where a blow says it came from, if any.
    const Record* _source_at(int planet, int peer, const glm::dvec3& from, int kind) const;
    // The nearest mob of a kind that strikes which `peer` drives within
    // SOURCE_REACH of where a blow says it came from, if any.
    const Record* _source_near(int planet, int peer, const glm::dvec3& from) const;
    // A guard robot struck by its own bolt: a saber in the shooter's bag
    // copy, the robot within a bolt's flight (the swing is counted).
    bool _reflects(int from, int planet, const Record& rec);
    // The guard robot of `peer` standing where a blow says it came from, if any.
    const Record* _guard_at(int planet, int peer, const glm::dvec3& from) const;

    Net& _net;
    MobLink* _own_link = nullptr;
    std::map<Key, Record> _records;
    struct DeadMark {
        double t = 0.0;  // death time
        bool for_good = false;
    };
    std::map<Key, DeadMark> _dead;
    std::map<Key, engine::NetValue> _rows;
    RateBudget _kill_pay{KILL_PAY_PER_SEC, KILL_PAY_CAP};
};
