/*
 * Draws a full-screen cover whose opacity and bar both come from one timing state. Entering the
 * tree hands that state its duration and builds the canvas; each frame then advances it and
 * redraws everything, until the state reports that it is gone and the node frees itself.
 */
#include "frontend/loading_overlay.h"

void LoadingOverlay::_enter_tree() {
    add_to_group(GROUP);
    if (_canvas) return;
    _cover.min_duration = min_duration;
    auto* layer = make_child<engine::CanvasLayer>("Layer", LAYER);
    _canvas = layer->make_child<engine::CanvasItem>("Cover");
    _font = engine::Font::shared_default();
    _draw();
}

void LoadingOverlay::_process(double delta_seconds) {
    _cover.advance(delta_seconds);
    if (_cover.gone()) {
        queue_free();
        return;
    }
    _draw();
}

void LoadingOverlay::_draw() {
    if (!_canvas) return;
    _canvas->clear_commands();
    const float a = float(_cover.opacity());
    const glm::vec2 screen = viewport_size;
    _canvas->draw_rect({{0.0f, 0.0f}, screen}, {0.07f, 0.08f, 0.11f, a});
    const float text_px = 26.0f;
    const glm::vec2 middle = screen * 0.5f;
    if (_font && _font->valid()) {
        const glm::vec2 size = _font->measure(TEXT, text_px);
        _canvas->draw_string(_font, {middle.x - size.x * 0.5f, middle.y - 60.0f}, std::string(TEXT), text_px,
                             {1.0f, 1.0f, 1.0f, 0.85f * a});
    }
    // A narrow screen keeps a 20 px margin on each side: a width of 400 gives a 360 px bar instead
    // of 420.
    const glm::vec2 bar_size{std::min(420.0f, screen.x - 40.0f), 14.0f};
    const glm::vec2 bar_at{middle.x - bar_size.x * 0.5f, middle.y - 10.0f};
    _canvas->draw_rect({bar_at, bar_size}, {0.2f, 0.22f, 0.28f, a});
    // bar() is a percentage: 50 gives 0.5, which fills 210 px of a 420 px bar.
    const float fill = float(_cover.bar() / 100.0);
    _canvas->draw_rect({bar_at, {bar_size.x * fill, bar_size.y}}, {0.45f, 0.75f, 0.45f, a});
}
