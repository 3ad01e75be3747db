#include "machines/wire_queue.h"

#include <glm/geometric.hpp>

#include "machines/wire_net.h"
#include "items/item_ids.h"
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
    while (!_queue.empty()) {
        auto* p = dynamic_cast<PlacedProp*>(_queue.back().get());  // newest first
        _queue.pop_back();
        if (!p || !p->is_inside_tree() || p->is_queued_for_deletion()) continue;
        if (p->item != ItemIds::COPPER_WIRE && !WireNet::is_device(p->item)) continue;
        bool near = false;
        for (const glm::dvec3& d : _done) near = near || glm::length(d - p->position) < SKIP_NEAR;
        if (near) continue;
        refresh(*p);
        _done.push_back(p->position);
        if (now_ms() - start >= BUDGET_MS) return;
    }
    _flushing = false;
    _done.clear();
}
