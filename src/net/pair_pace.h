#pragma once
// A budget per sender and target in the flood guard's fixed one-second
// window (cleared with it): however many requests a sender may make, one
// player can be struck by it only as often as blows really fall.
#include <map>
#include <utility>

class PairPace {
public:
    explicit PairPace(int limit) : _limit(limit) {}

    // Counts one; false when the pair is over its budget in this window.
    bool allow(int from, int target) { return ++_count[{from, target}] <= _limit; }
    void clear() { _count.clear(); }
    void forget(int peer) {
        for (auto it = _count.begin(); it != _count.end();)
            it = it->first.first == peer || it->first.second == peer ? _count.erase(it) : std::next(it);
    }

private:
    int _limit;
    std::map<std::pair<int, int>, int> _count;
};
