#pragma once
// The GLSL of the chunk materials: the terrain shader (leaves sway in the wind,
// pinned where they touch a trunk) and the water shader (waves along the
// planet's up, ripples, and the glass tint).
#include <string_view>

class WorldShaders {
public:
    static std::string_view terrain();
    static std::string_view water();
};
