/*
 * Picks the drawing backend by whether the window has a GL context, then derives a quality tier
 * from the driver's renderer string and writes that tier's shadow values into the settings.
 */
#include "engine/render/renderer.h"

#include "engine/core/log.h"
#include "engine/scene/window.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/null_renderer.h"

namespace engine {

std::unique_ptr<Renderer> create_renderer(Window* window, RenderSettings settings) {
    std::unique_ptr<Renderer> r;
    RenderQuality quality = RenderQuality::FULL;
    if (window && window->has_gl()) {
        r = std::make_unique<GlRenderer>();
        const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        quality = quality_for_renderer(name ? std::string_view(name) : std::string_view());
    } else {
        r = std::make_unique<NullRenderer>();
    }
    const RenderQualityRow& row = quality_row(quality);
    // These replace the caller's shadow values; the row's render_scale is not applied here.
    settings.shadow_map_size = row.shadow_map_size;
    settings.soft_shadows = row.soft_shadows;
    r->settings = settings;
    r->set_quality(quality);
    // %s needs a terminated string, which data() gives because the row names are literals.
    if (quality != RenderQuality::FULL) log_info(strf("[render] %s quality for a software rasteriser", row.name.data()));
    return r;
}

}  // namespace engine
