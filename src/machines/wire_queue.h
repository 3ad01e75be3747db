#pragma once
// The World's wire refresh queue: requests that arrive together (a batch of
// network props, the devices of a loaded save) wait until 0.3 s have passed
// since the last one, then are refreshed newest first, skipping props gone,
// out of the scene, neither wire nor device, or within 40 m of one already
// refreshed in this flush. A frame's slice keeps within 8 ms: it stops
// before a refresh that, costing as much as the dearest one of the frame,
// would end past that, and goes on next frame.
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/node_ref.h"

class PlacedProp;

class WireQueue {
public:
    static constexpr double QUIET = 0.3;
    static constexpr double BUDGET_MS = 8.0;
    static constexpr double SKIP_NEAR = 40.0;

    void request(PlacedProp& prop);
    // One frame: refreshes through `refresh` when due; `now_ms` reads a wall clock.
    void step(double delta_seconds, const std::function<void(PlacedProp&)>& refresh,
              const std::function<double()>& now_ms);
    size_t pending() const { return _queue.size(); }
    void clear();

private:
    std::vector<engine::NodeRef> _queue;
    std::vector<glm::dvec3> _done;  // refreshed in the running flush
    double _quiet = 0.0;
    bool _flushing = false;
};
