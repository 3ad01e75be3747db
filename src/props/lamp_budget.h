#pragma once
// The lamp light budget: of all fire and lamp lights (group
// "world_fire_light") only the few nearest the player are lit. It acts every
// 0.25 s and at most once per rendered frame. Until lights are drawn it keeps
// that pacing and counts its passes; without a player node it does nothing.
#include <cstdint>

namespace engine {
class SceneTree;
}

class LampBudget {
public:
    static constexpr double PERIOD = 0.25;
    static constexpr int LIT_MAX = 6;
    static constexpr double LIT_RANGE = 26.0;
    static constexpr double SHADOW_BLUR = 2.5;

    void run_budget(engine::SceneTree& scene, double delta_seconds);
    int passes() const { return _passes; }

private:
    double _wait = 0.0;
    uint64_t _last_frame = UINT64_MAX;
    int _passes = 0;
};
