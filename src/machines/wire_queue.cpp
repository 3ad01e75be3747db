#include "machines/wire_queue.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "machines/wire_net.h"
#include "world/item_ids.h"
#include "props/placed_prop.h"

void WireQueue::request(PlacedProp& prop) {
    _queue.emplace_back(&prop);
    // A newcomer pushes the batch back, even one already under way: what
    // was refreshed may be rebuilt around the new prop.
    _quiet = 0.0;
    _flushing = false;
    _done.clear();
}

void WireQueue::clear() {
    _queue.clear();
    _done.clear();
    _flushing = false;
}

void WireQueue::step(double delta, const std::function<void(PlacedProp&)>& refresh,
                     const std::function<double()>& now_ms) {
    if (_queue.empty()) {
        _flushing = false;
        _done.clear();
        return;
    }
    if (!_flushing) {
        _quiet += delta;
        if (_quiet < QUIET) return;
        _flushing = true;
        _done.clear();
    }
    const double start = now_ms();
    double longest = 0.0;  // the dearest refresh of this frame
    bool any = false;
    while (!_queue.empty()) {
        auto* p = dynamic_cast<PlacedProp*>(_queue.back().get());  // newest first
        if (!p || !p->is_inside_tree() || p->is_queued_for_deletion() ||
            (p->item != ItemIds::COPPER_WIRE && !WireNet::is_device(p->item))) {
            _queue.pop_back();
            continue;
        }
        bool near = false;
        for (const glm::dvec3& d : _done) near = near || glm::length(d - p->position) < SKIP_NEAR;
        if (near) {
            _queue.pop_back();
            continue;
        }
        // One more like the dearest so far would end past the budget: the
        // rest waits for the next frame (which always makes one).
        const double before = now_ms();
        if (any && before - start + longest > BUDGET_MS) return;
        _queue.pop_back();
        refresh(*p);
        _done.push_back(p->position);
        const double after = now_ms();
        longest = std::max(longest, after - before);
        any = true;
        if (after - start >= BUDGET_MS) return;
    }
    _flushing = false;
    _done.clear();
}
