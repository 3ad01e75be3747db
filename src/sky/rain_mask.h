#pragma once
// The rain mask: a 40 x 40 height map of the highest blocks around the
// player, one texel a metre, so that the rain shader throws away every drop
// under a roof, a tunnel's ceiling or a tree crown. A rebuild reads at most
// 1500 blocks a frame and spreads over several frames; the shader keeps the
// last finished mask and its placement until the next one is whole.
#include <vector>

#include <glm/vec3.hpp>

#include "sky/sky_blocks.h"

struct RainMaskPlacement {
    glm::dvec3 origin{0.0};
    glm::dvec3 east{1.0, 0.0, 0.0};
    glm::dvec3 north{0.0, 0.0, 1.0};
    double base_radius = 0.0;
    int base_layer = 0;
};

class RainMask {
public:
    static constexpr int LOOKUPS = 1500;
    static constexpr float OPEN = -10000.0f;
    static constexpr double WORLD = 40.0;
    static constexpr double REBUILD_TIME = 4.0;
    static constexpr double REBUILD_MOVE = 4.0;
    static constexpr int ABOVE = 16;
    static constexpr int BELOW = 30;

    int res() const { return _res; }
    // Advances the rebuild by one frame's budget; true when a rebuild has
    // just finished (upload `texels()` and `finished()` then).
    bool step(const glm::dvec3& player, const glm::dvec3& up, double delta, const SkyBlocks& blocks);

    bool busy() const { return _cursor < _res * _res && _running; }
    bool ready() const { return _ready; }
    const std::vector<float>& texels() const { return _finished_img; }
    const RainMaskPlacement& finished() const { return _finished; }
    int last_reads() const { return _last_reads; }
    // The mask value at a texel of the finished mask (OPEN for none).
    float at(int x, int y) const { return _finished_img[size_t(y * _res + x)]; }

private:
    int _res = int(WORLD);
    std::vector<float> _img;           // the rebuild in progress
    std::vector<float> _finished_img;  // what the shader shows
    RainMaskPlacement _work;
    RainMaskPlacement _finished;
    glm::dvec3 _last_pos{0.0};
    double _timer = 0.0;
    int _cursor = 0;
    bool _running = false;
    bool _ready = false;
    int _last_reads = 0;
};
