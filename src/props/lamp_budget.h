#pragma once
// The light budget: of all the lights in the group "world_fire_light" only
// the six nearest the player within 26 m are lit, and the nearest four (two
// on phones) of those cast shadows. It acts every 0.25 s and at most once per
// rendered frame, whoever calls it. Without a player node it does nothing,
// so lights keep what the last pass gave them.
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {
class Light3D;
class SceneTree;
}  // namespace engine

class LampBudget {
public:
    static constexpr const char* LIGHT_GROUP = "world_fire_light";
    // Lights in this group are kept dark whatever their distance (night-only
    // town lights by day).
    static constexpr const char* OFF_GROUP = "world_fire_light_off";
    static constexpr double PERIOD = 0.25;
    static constexpr int LIT_MAX = 6;
    static constexpr double LIT_RANGE = 26.0;
    static constexpr int MAX_SHADOWED = 4;
    static constexpr int MAX_SHADOWED_MOBILE = 2;
    static constexpr double NO_SHADOW_FIRE_RANGE = 3.0;
    static constexpr double SHADOW_BLUR = 2.5;

    struct Candidate {
        engine::Light3D* light = nullptr;
        double dist2 = 0.0;
        double fire_range = 0.0;  // > 0: a flickering fire light
    };

    bool shadows = true;  // the setting "shadows"
    bool mobile = false;

    void run_budget(engine::SceneTree& scene, double delta_seconds);
    // One pass over the candidates (sorted here, nearest first).
    void pass(std::vector<Candidate>& candidates) const;
    int passes() const { return _passes; }

private:
    double _wait = 0.0;
    uint64_t _last_frame = UINT64_MAX;
    int _passes = 0;
    std::vector<Candidate> _scratch;
};
