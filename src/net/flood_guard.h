#pragma once
// The flood limit of costly requests: at most 30 counted requests a peer in
// one window; the server clears every count together once a second of tick
// time, so the window is fixed, not sliding.
#include <map>

class FloodGuard {
public:
    static constexpr int ASK_PER_SEC = 30;

    // Counts the request; false when it is over the limit.
    bool allow(int peer) { return ++_count[peer] <= ASK_PER_SEC; }
    void clear() { _count.clear(); }
    void forget(int peer) { _count.erase(peer); }

private:
    std::map<int, int> _count;
};
