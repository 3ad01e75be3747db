#pragma once
// The bolt's and the tree fire's surfaces: unshaded, additive, both faces,
// no depth writes, no fog.
#include <string_view>

class StormShaders {
public:
    // Over-bright blue white times the vertex alpha, for the glow to pick up.
    static std::string_view bolt();
    // A soft blob on a camera-facing quad, in the particle's colour.
    static std::string_view fire();
};
