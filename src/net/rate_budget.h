#pragma once
// A budget per peer that fills at a steady rate up to a cap (server time):
// what a peer may be paid for kills, or how often its weapon may strike,
// however the requests bunch on the wire.
#include <algorithm>
#include <map>

class RateBudget {
public:
    RateBudget(double per_second, double cap) : _rate(per_second), _cap(cap) {}

    // What `peer` has at time `now` (a new peer starts full).
    double left(int peer, double now) const {
        const auto it = _level.find(peer);
        if (it == _level.end()) return _cap;
        return std::min(_cap, it->second.amount + std::max(now - it->second.t, 0.0) * _rate);
    }
    // Takes `cost` when the budget holds it; false, taking nothing, else.
    bool spend(int peer, double cost, double now) {
        const double have = left(peer, now);
        if (!(cost <= have)) return false;
        _level[peer] = Level{have - cost, now};
        return true;
    }
    void forget(int peer) { _level.erase(peer); }
    void clear() { _level.clear(); }

private:
    struct Level {
        double amount = 0.0;
        double t = 0.0;
    };
    double _rate, _cap;
    std::map<int, Level> _level;
};
