#pragma once
// Quality tiers of the renderer, chosen once when it is made: a software
// rasteriser (Mesa's llvmpipe or softpipe) shades every pixel on the
// processor, where the full tier's shadow map and filter cost most of a
// frame. The tiers touch what the player's settings do not name; the render
// scale only where the player left the default.
#include <cstdint>
#include <iterator>
#include <string_view>

namespace engine {

enum class RenderQuality : uint8_t { FULL, LIGHT, COUNT };

struct RenderQualityRow {
    std::string_view name;
    int shadow_map_size;  // texels along each cascade's side
    bool soft_shadows;    // the 3 x 3 tent of shadow lookups, else one filtered lookup
    double render_scale;  // the 3D view's fraction of the window where the player chose none
};

inline constexpr RenderQualityRow RENDER_QUALITY_ROWS[] = {
    {"full", 2048, true, 0.7},
    {"light", 1024, false, 0.5},
};
static_assert(std::size(RENDER_QUALITY_ROWS) == size_t(RenderQuality::COUNT), "one row per RenderQuality, in enum order");

constexpr const RenderQualityRow& quality_row(RenderQuality q) { return RENDER_QUALITY_ROWS[size_t(q)]; }

// The tier for a GL_RENDERER string: light for a software rasteriser.
RenderQuality quality_for_renderer(std::string_view gl_renderer);

}  // namespace engine
