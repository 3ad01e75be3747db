#pragma once
// The GLSL of the chunk materials: the terrain shader (leaves sway in the wind,
// pinned where they touch a trunk) and the water shader (waves along the
// planet's up, ripples, and the glass tint).
#include <string_view>

class WorldShaders {
public:
    static std::string_view terrain();
    static std::string_view water();
    // The day sky until the sky clock paints its own: the gradient is taken
    // along the viewer's up, which on a planet is not the world's y.
    static std::string_view sky();
};
