#include "ui/sleep_veil.h"

#include <algorithm>
#include <cmath>

#include "engine/render/canvas_item.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/font.h"

void SleepVeil::_enter_tree() {
    if (_layer) return;
    _layer = make_child<engine::CanvasLayer>("VeilLayer", 30);
    _canvas = _layer->make_child<engine::CanvasItem>("Veil");
}

void SleepVeil::start_sleep(double seconds) {
    if (!std::isfinite(seconds)) return;
    _sleep_t = seconds;
    _shown = true;
    _text = "Z";
    _draw();
}

double SleepVeil::veil_alpha() const {
    if (!_shown) return 0.0;
    return _sleep_t < 0.5 ? std::max(_sleep_t / 0.5, 0.0) : 1.0;
}

void SleepVeil::update_sleep(double delta) {
    if (!_shown) return;
    _sleep_t -= delta;
    const int stage = int(std::floor((3.0 - std::clamp(_sleep_t, 0.0, 3.0)) / 0.8));
    _text = "Z";
    for (int k = 0; k < std::min(stage, 3); ++k) _text += "  z";
    if (_sleep_t <= 0.0) _shown = false;
    _draw();
}

void SleepVeil::_draw() {
    if (!_canvas) return;
    _canvas->clear_commands();
    if (!_shown) return;
    const glm::vec2 screen(viewport_size);
    _canvas->draw_rect({{0.0f, 0.0f}, screen}, {0.0f, 0.0f, 0.0f, float(veil_alpha())});
    if (!_font) _font = engine::Font::load_default();
    if (!_font || !_font->valid()) return;
    // Centred in a 480 × 120 box at the screen's centre; the letters keep full opacity.
    const glm::vec2 size = _font->measure(_text, FONT_PX);
    const glm::vec2 at = screen * 0.5f - size * 0.5f;
    _canvas->draw_string(_font, at, _text, FONT_PX, {0.72f, 0.78f, 0.86f, 1.0f}, 1.0f);
}
