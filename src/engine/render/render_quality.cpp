#include "engine/render/render_quality.h"

namespace engine {

RenderQuality quality_for_renderer(std::string_view gl_renderer) {
    // Mesa names its software drivers in the renderer string; the other two
    // are the names of the old swrast's and Apple's fallback.
    constexpr std::string_view SOFTWARE[] = {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "Software Renderer"};
    for (std::string_view word : SOFTWARE)
        if (gl_renderer.find(word) != std::string_view::npos) return RenderQuality::LIGHT;
    return RenderQuality::FULL;
}

}  // namespace engine
