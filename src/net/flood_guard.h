#pragma once
// A per-peer request budget in a fixed window: the server clears every count
// together once a second of tick time, so the window is fixed, not sliding.
// The shared limit of costly requests is 30; shots have a budget of their own
// so that a fight does not starve block edits, nor block edits a fight.
// Every request of any kind, the frame-rate streams and the login included,
// also counts against a wide budget: an honest client sends its state, its
// creatures and its ship 15 times a second each and its voice about 17 times,
// far below it, while a client that floods cheap kinds is cut off the same.
#include <map>

class FloodGuard {
public:
    static constexpr int ASK_PER_SEC = 30;
    static constexpr int SHOTS_PER_SEC = 20;
    static constexpr int ANY_PER_SEC = 240;

    explicit FloodGuard(int limit = ASK_PER_SEC) : _limit(limit) {}

    // Counts the request; false when it is over the limit.
    bool allow(int peer) { return ++_count[peer] <= _limit; }
    void clear() { _count.clear(); }
    void forget(int peer) { _count.erase(peer); }

private:
    int _limit;
    std::map<int, int> _count;
};
