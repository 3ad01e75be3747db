#pragma once
// PushJudge: the server's own record of where every player is. A state push
// is accepted only when the body could have got there from the last accepted
// place in the time since (running and knock-backs along the ground, a jump
// or a climb up, any fall down) or when it lands on an arrival point the
// caller names (a ship, the player's bed, the landing point). The planet is
// never taken from a push: it changes only through the planet-change flow.
// An implausible push leaves the record as it was; when they go on, the
// sender is told to stand where the server has it.
#include <cstdint>
#include <map>
#include <optional>
#include <span>

#include <glm/vec3.hpp>

class PushJudge {
public:
    // Along the ground: sprinting (7.6 m/s) plus a knock-back (6 m/s) at once.
    static constexpr double RUN_SPEED = 14.0;
    // Straight up: a jump leaves the ground at 8.2 m/s.
    static constexpr double RISE_SPEED = 12.0;
    // What one push may be off whatever the time: rounding, a slide, a step up.
    static constexpr double MARGIN = 4.0;
    // The allowance grows with the time since the last accepted push only up
    // to this much time: a quiet spell must not bank one long hop.
    static constexpr double SPAN_MAX = 3.0;
    // A push this near an arrival point is accepted whatever came before.
    static constexpr double ARRIVAL_REACH = 20.0;
    // Refused pushes for this long put the sender back, at most once a gap:
    // a ship's pose may arrive a moment after its driver's first push on a
    // new planet, and a put-back must not flood the link.
    static constexpr double PUT_BACK_AFTER = 0.5;
    static constexpr double PUT_BACK_GAP = 1.0;
    // No body stands this far from a planet's centre.
    static constexpr double FAR_MAX = 20000.0;

    struct Place {
        int planet = 0;
        glm::dvec3 pos{0.0};
        double t = 0.0;       // when it was accepted
        bool placed = false;  // false until the first accepted push
    };
    enum class Verdict { ACCEPTED, REFUSED, PUT_BACK };

    // A player of account `acc` logged in on `planet` (0 for the stock
    // client). Its first push places it anywhere (the login placement may put
    // it anywhere) unless the account was here before in this run: then it
    // goes on from where it was left, or from an arrival point.
    void login(int peer, int64_t acc, int planet);
    // The planet-change flow: from now on pushes count on `planet`; the
    // place stays until a push on the new planet is accepted.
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

    Verdict judge(int peer, int planet, const glm::dvec3& pos, double now, std::span<const glm::dvec3> arrivals);
    // A push the caller's own record vouches for (a rider near the flying
    // ship the server has it aboard): accepted on the peer's planet.
    Verdict vouch(int peer, int planet, const glm::dvec3& pos, double now);

    // Could a body go from `from` to `to` in `dt` seconds (planet-centred)?
    static bool plausible_step(const glm::dvec3& from, const glm::dvec3& to, double dt);

    // The server's record of a peer; null when the peer never logged in.
    const Place* place(int peer) const;

private:
    struct Record {
        int64_t acc = 0;
        Place place;
        double refused_since = -1.0;
        double put_back_at = -1e300;
    };
    static Verdict _accept(Record& r, const glm::dvec3& pos, double now);
    std::map<int, Record> _peers;
    std::map<int64_t, Place> _left;  // account -> where its last session ended
};
