#pragma once
// PushJudge: the server's own record of where every player is. A state push
// is accepted only as a body could have moved there through the server's
// blocks from the last accepted place in the time since: the body ends in
// cells it may be in, the step crosses no solid cell, the speeds along the
// ground, up and down stay within what running, jumping and falling allow,
// and the body rises above a jump's height only with support (ground, a wall
// a ladder hangs on, water). A push on an arrival point the caller names (a
// ship, the player's bed, the landing column) is accepted whatever came
// before. The planet is never taken from a push: it changes only through the
// planet-change flow, after which the first push must be on an arrival
// point. An implausible push leaves the record as it was; when they go on,
// the sender is told to stand where the server has it.
#include <cstdint>
#include <map>
#include <optional>
#include <span>

#include <glm/vec3.hpp>

class BlockView;

class PushJudge {
public:
    // Along the ground: sprinting (7.6 m/s) plus a knock-back (6 m/s) at once.
    static constexpr double RUN_SPEED = 14.0;
    // Straight up: a jump leaves the ground at 8.2 m/s.
    static constexpr double RISE_SPEED = 12.0;
    // Straight down: a fall from a ship high in the air, with a margin.
    static constexpr double FALL_SPEED = 250.0;
    // What the pushes may be off the speeds in all (rounding, a slide, a
    // step up, pushes bunched by the link): spent by each step beyond the
    // speeds and given back at SLACK_REFILL a second, so that many small
    // excesses never add up to a faster body.
    static constexpr double MARGIN = 4.0;
    static constexpr double SLACK_REFILL = 4.0;
    // The allowance grows with the time since the last accepted push only up
    // to this much time: a quiet spell must not bank one long hop.
    static constexpr double SPAN_MAX = 3.0;
    // How far a body may rise above its last support without one: a jump
    // (1.4 m) with room for a knock-back.
    static constexpr double JUMP_RISE = 3.0;
    // A body the blocks closed in (a block set into it) climbs out straight
    // up as the stock client does, at most this far.
    static constexpr double UNSTUCK_RISE = 14.0;
    static constexpr double UNSTUCK_ALONG = 1.0;
    // A push this near an arrival point is accepted whatever came before.
    static constexpr double ARRIVAL_REACH = 20.0;
    // Refused pushes for this long put the sender back, at most once a gap:
    // a ship's pose may arrive a moment after its driver's first push on a
    // new planet, and a put-back must not flood the link.
    static constexpr double PUT_BACK_AFTER = 0.5;
    static constexpr double PUT_BACK_GAP = 1.0;
    // No body stands this far from a planet's centre.
    static constexpr double FAR_MAX = 20000.0;
    // Heights above the feet at which the body's cells are read.
    static constexpr double BODY_LOW = 0.3;
    static constexpr double BODY_MID = 0.9;
    static constexpr double BODY_HEAD = 1.5;

    struct Place {
        int planet = 0;
        glm::dvec3 pos{0.0};
        double t = 0.0;       // when it was accepted
        bool placed = false;  // false until the first accepted push
    };
    enum class Verdict { ACCEPTED, REFUSED, PUT_BACK };

    // A player of account `acc` logged in on `planet` (0 for the stock
    // client). Unless the account was here before in this run, its first
    // push must be on an arrival point (the login placement puts it at the
    // landing point, a town bed, its bed or its ship); else it goes on from
    // where it was left.
    void login(int peer, int64_t acc, int planet);
    // The planet-change flow: from now on pushes count on `planet`, and the
    // first one there must be on an arrival point.
    void change_planet(int peer, int planet);
    // The peer left: its account's place is kept for its next login.
    void forget(int peer);
    // Where an account was last seen by an earlier run of the server (its
    // world file): its next login goes on from there, as within one run.
    // A place this run has seen since wins.
    void recall(int64_t acc, const Place& at);
    // The last accepted place of an account: of its session now, or where
    // its last one ended; null when none was ever accepted.
    const Place* account_place(int64_t acc) const;

    Verdict judge(int peer, int planet, const glm::dvec3& pos, double now, std::span<const glm::dvec3> arrivals,
                  BlockView& blocks);
    // A push the caller's own record vouches for (a rider near the flying
    // ship the server has it aboard): accepted on the peer's planet.
    Verdict vouch(int peer, int planet, const glm::dvec3& pos, double now);

    // Could a body go from `from` to `to` in `dt` seconds (planet-centred),
    // the whole margin at hand, by its speeds alone? The excess over the
    // speeds, 0 when within them; infinite for a step that is no step.
    static double step_excess(const glm::dvec3& from, const glm::dvec3& to, double dt);
    static bool plausible_step(const glm::dvec3& from, const glm::dvec3& to, double dt) {
        return step_excess(from, to, dt) <= MARGIN;
    }
    // The body standing with its feet there fits the blocks: its low and
    // middle cells are ones a body may be in.
    static bool body_fits(BlockView& blocks, int planet, const glm::dvec3& feet);
    // The body's path from feet `a` to feet `b` crosses no solid cell at the
    // height of its middle or of its head.
    static bool path_clear(BlockView& blocks, int planet, const glm::dvec3& a, const glm::dvec3& b);
    // Something holds the body up or lets it climb: ground under the feet,
    // water about it, a wall beside it (ladders hang on walls).
    static bool supported(BlockView& blocks, int planet, const glm::dvec3& feet);

    // Whether the peer's next push must be on an arrival point: a new
    // account, or the first push on another planet.
    bool arriving(int peer) const;
    // The server's record of a peer; null when the peer never logged in.
    const Place* place(int peer) const;

private:
    struct Record {
        int64_t acc = 0;
        Place place;
        bool arriving = true;  // only an arrival point places it
        double slack = MARGIN;
        double support_r = 0.0;  // the feet's height over the centre at the last support
        double refused_since = -1.0;
        double put_back_at = -1e300;
    };
    static bool _moves(Record& r, const glm::dvec3& pos, double now, BlockView& blocks);
    static Verdict _accept(Record& r, const glm::dvec3& pos, double now, bool placed_by_server);
    std::map<int, Record> _peers;
    std::map<int64_t, Place> _left;  // account -> where its last session ended
};
