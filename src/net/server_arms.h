#pragma once
// ServerArms: the dedicated server's judge of weapons. What one shot or blow
// of a peer may deal is read from the server's copy of its bag and where the
// server has it standing, never from the request; the blocks between are the
// server's own view; and each weapon strikes no faster than it fires or
// swings. Net owns one and hands it to the handlers of shots, blows and mobs.
#include <optional>

#include <glm/vec3.hpp>

#include "net/rate_budget.h"

class BlockView;
class Net;

class ServerArms {
public:
    // Seconds of weapon time a peer has: each shot spends its gun's interval,
    // each blow its swing's, refilled in real time; the cap lets a few that
    // bunch on the wire through.
    static constexpr double SLACK = 1.2;

    explicit ServerArms(Net& net);

    // Sight lines are judged through the server's own blocks
    // (Net::server_blocks()); a test may lay a small table of its own instead.
    void set_sight_view(BlockView* view) { _sight_view = view; }
    // Whether a straight line from a body standing at `feet` (its eyes or its
    // chest) to `point` on `planet` crosses no solid block.
    bool in_sight(int planet, const glm::dvec3& feet, const glm::dvec3& point);
    // The most one shot of `from` at `point` on `planet` deals: a charged gun
    // in its bag copy, the point within the gun's range of where the server
    // has it and in its sight, and the trigger not faster than the gun
    // fires (the shot is counted). Nothing when refused.
    std::optional<double> shot_power(int from, int planet, const glm::dvec3& point);
    // A blow of `dmg` from `from`: within what the bag copy's blade, tool or
    // bare hands deal, and not faster than they swing (the blow is counted).
    bool blow_allowed(int from, double dmg);
    // Counts one use of a weapon that strikes every `interval` seconds;
    // false when the peer is faster than that allows.
    bool trigger_paced(int from, double interval);
    // A peer that left starts afresh when it comes back.
    void forget(int peer);

private:
    // Counts one swing of a blow that falls every `interval` seconds.
    bool _swing_paced(int from, double interval);

    Net& _net;
    RateBudget _trigger{1.0, SLACK};
    RateBudget _swing{1.0, SLACK};
    BlockView* _sight_view = nullptr;
};
