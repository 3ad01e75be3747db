#pragma once
// The sky shader (sky stage): day and night gradient, dusk toward the sun,
// the night layer (square stars in three layers, the milky way, two nebulae,
// the aurora, shooting stars), the sun's disk and glow, the optional square
// clouds and the lightning flash. The night layer is skipped by day and in
// the radiance pass.
#include <string_view>

class SkyShader {
public:
    static std::string_view code();
};
