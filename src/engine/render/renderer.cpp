#include "engine/render/renderer.h"

#include "engine/platform/window.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/null_renderer.h"

namespace engine {

std::unique_ptr<Renderer> create_renderer(Window* window, RenderSettings settings) {
    std::unique_ptr<Renderer> r;
    if (window && window->has_gl()) r = std::make_unique<GlRenderer>();
    else r = std::make_unique<NullRenderer>();
    r->settings = settings;
    return r;
}

}  // namespace engine
