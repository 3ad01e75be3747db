#include "engine/render/null_renderer.h"

#include <algorithm>
#include <chrono>

#include "engine/render/shadow_cascades.h"

namespace engine {

void NullRenderer::render(Node* root, glm::ivec2 window_size) {
    const auto t0 = std::chrono::steady_clock::now();
    _packet = collect_frame(root, window_size, {settings.max_lights, settings.small_radius, settings.small_range});
    _stats = {};
    _stats.process_ms = _process_ms;
    _stats.nodes = _packet.nodes_visited;
    _stats.instances = int64_t(_packet.opaque.size() + _packet.transparent.size());
    _stats.canvas_items = int64_t(_packet.canvas.size());
    _stats.lights = int64_t(_packet.lights.size());
    for (const auto* list : {&_packet.opaque, &_packet.transparent})
        for (const DrawItem& d : *list) {
            ++_stats.draw_calls;
            _stats.primitives += drawn_primitives(d);
        }
    // A GPU-only mesh keeps no arrays after its upload; with no GPU to take
    // them, they go when first drawn here, so a headless process holds no
    // more than the client does.
    for (const auto* list : {&_packet.opaque, &_packet.transparent, &_packet.shadow_casters})
        for (const DrawItem& d : *list) d.mesh->uploaded();
    // The shadow map's cascades cost what the GL backend would draw into them.
    const double aspect = window_size.y > 0 ? double(window_size.x) / double(window_size.y) : 1.0;
    for (const FrameLight& l : _packet.lights)
        if (l.shadow && _packet.camera.valid) {
            const ShadowCascades cascades =
                ShadowCascades::of(_packet.camera, l, aspect, std::clamp(settings.shadow_map_size, 256, 4096));
            _stats.shadow_draws = cascades.draws(_packet.shadow_casters);
            _stats.draw_calls += _stats.shadow_draws;
            break;
        }
    // Text is laid out as the GL canvas would, so glyph caching runs headless too.
    for (const CanvasDraw& cd : _packet.canvas)
        for (const CanvasCommand& c : *cd.commands)
            if (c.kind == CanvasCommand::Kind::Text && c.font) c.font->layout(c.text, c.font_size, c.a);
    _stats.render_cpu_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    ++_frames;
}

}  // namespace engine
