#pragma once
// The server's fish traps, a child of Net: every 5 s one pass over the stored
// prop rows of every planet. A trap baited with a worm and holding fewer than
// four fish waits its own 180 to 300 s, then trades one worm for one fish and
// every peer is told the new contents. It reads only what the server itself
// stores (the prop rows and their contents), never a client's word.
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include "engine/core/rng.h"
#include "engine/scene/node.h"

class Net;

class FishNet final : public engine::Node {
public:
    static constexpr double PASS_SECONDS = 5.0;

    FishNet();
    Net* net = nullptr;  // set before the node is added

    // One pass with the time since the last one; the frame update calls it
    // every PASS_SECONDS, and it does nothing unless this peer is the server.
    void pass(double step_seconds);
    // Seconds a trap still waits for its next catch; none while it has no
    // timer (unbaited, full, gone, or not yet seen).
    std::optional<double> left(int planet, int64_t id) const;

protected:
    void _process(double delta_seconds) override;

private:
    using Key = std::pair<int, int64_t>;  // planet, prop id
    std::map<Key, double> _left;
    double _acc = 0.0;
    std::optional<engine::Rng> _rng;
};
