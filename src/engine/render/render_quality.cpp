#include "engine/render/render_quality.h"

namespace engine {

RenderQuality quality_for_renderer(std::string_view gl_renderer) {
    // Mesa names its software drivers in the renderer string; "Software
    // Rasterizer" is the name the old swrast and Apple's give.
    constexpr std::string_view SOFTWARE[] = {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"};
    for (std::string_view word : SOFTWARE)
        if (gl_renderer.find(word) != std::string_view::npos) return RenderQuality::LIGHT;
    return RenderQuality::FULL;
}

}  // namespace engine
