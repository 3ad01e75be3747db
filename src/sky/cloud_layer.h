#pragma once
// The cloud shell 300 m above the ground. Until clouds are drawn it keeps its
// seed, cover and look as the World sets them.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/scene/node.h"

class CloudLayer final : public engine::Node {
public:
    static constexpr double ALTITUDE = 300.0;

    CloudLayer() : engine::Node("Clouds") {}

    void setup(int64_t seed) { _seed = seed; }
    // Clamped to 0..1 and snapped to steps of 0.1.
    void set_cover(double cover) {
        const double c = std::round(std::clamp(cover, 0.0, 1.0) * 10.0) / 10.0;
        if (std::abs(c - _cover) >= 0.02) _dirty = true;
        _cover = c;
    }
    void set_look(double whiteness) { _white = std::clamp(whiteness, 0.0, 1.0); }
    void update(double /*delta_seconds*/, const glm::dvec3& /*viewer*/, bool visible_now) { _visible = visible_now; }

    double cover() const { return _cover; }
    int64_t seed() const { return _seed; }

private:
    int64_t _seed = 0;
    double _cover = 0.0;
    double _white = 1.0;
    bool _dirty = false;
    bool _visible = false;
};
