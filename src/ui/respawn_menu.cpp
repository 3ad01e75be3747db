/*
 * Lays out and draws a centred column of title, line and buttons, and turns a click into the index
 * of the button hit. Drawing happens once, when the node enters the tree, so the viewport size
 * must be set before that. Painting and hit testing share button_rect(), which keeps the picture
 * and the clickable areas together. The index goes to the callback given at construction, in the
 * order of the button texts.
 */
#include "ui/respawn_menu.h"

#include "engine/render/canvas_layer.h"
#include "engine/render/font.h"

namespace {
constexpr float TITLE_PX = 26.0f;
constexpr float LINE_PX = 18.0f;
constexpr float BUTTON_PX = 22.0f;
}  // namespace

RespawnMenu::RespawnMenu(std::string title, std::string line, std::vector<std::string> buttons,
                         std::function<void(int)> chosen)
    : engine::Node("PodMenu"), _title(std::move(title)), _line(std::move(line)), _buttons(std::move(buttons)),
      _chosen(std::move(chosen)) {}

void RespawnMenu::_enter_tree() {
    // Entering the tree again keeps the layer and drawing made the first time.
    if (_layer) return;
    _layer = make_child<engine::CanvasLayer>("MenuLayer", 25);
    _canvas = _layer->make_child<engine::CanvasItem>("Menu");
    _font = engine::Font::load_default();
    _draw();
}

// Half the column's height above the screen's middle. With two buttons the height is 26 + 10 + 18
// + 2 × 74 = 202, so on a 720 high view the top is 259, and button_rect puts the buttons at 323
// and 397.
float RespawnMenu::_column_top() const {
    const float h = TITLE_PX + GAP + LINE_PX + float(_buttons.size()) * (GAP + BUTTON_H);
    return float(viewport_size.y) * 0.5f - h * 0.5f;
}

engine::Rect2 RespawnMenu::button_rect(int k) const {
    const float y = _column_top() + TITLE_PX + GAP + LINE_PX + GAP + float(k) * (BUTTON_H + GAP);
    return {{float(viewport_size.x) * 0.5f - BUTTON_W * 0.5f, y}, {BUTTON_W, BUTTON_H}};
}

int RespawnMenu::button_at(const glm::dvec2& point) const {
    for (int k = 0; k < int(_buttons.size()); ++k) {
        const engine::Rect2 r = button_rect(k);
        // The right and bottom edges are outside the button, and a point in the gap between two
        // buttons gives -1.
        if (point.x >= r.position.x && point.x < r.position.x + r.size.x && point.y >= r.position.y &&
            point.y < r.position.y + r.size.y)
            return k;
    }
    return -1;
}

bool RespawnMenu::click(const glm::dvec2& point) {
    const int k = button_at(point);
    if (k < 0) return false;
    if (_chosen) {
        auto chosen = _chosen;  // the choice may free this menu
        chosen(k);
    }
    return true;
}

void RespawnMenu::_draw() {
    if (!_canvas) return;
    _canvas->clear_commands();
    const glm::vec2 screen(viewport_size);
    _canvas->draw_rect({{0.0f, 0.0f}, screen}, {0.0f, 0.0f, 0.0f, 0.72f});
    // Without a usable font only the veil is drawn.
    if (!_font || !_font->valid()) return;
    auto centred = [&](const std::string& text, float y, float px, glm::vec4 color) {
        const glm::vec2 size = _font->measure(text, px);
        _canvas->draw_string(_font, {screen.x * 0.5f - size.x * 0.5f, y}, text, px, color, 1.0f);
    };
    const float top = _column_top();
    centred(_title, top, TITLE_PX, {1, 1, 1, 1});
    centred(_line, top + TITLE_PX + GAP, LINE_PX, {1, 1, 1, 0.7f});
    for (int k = 0; k < int(_buttons.size()); ++k) {
        const engine::Rect2 r = button_rect(k);
        _canvas->draw_rect(r, {0.12f, 0.2f, 0.28f, 0.95f});
        _canvas->draw_rect({r.position, {r.size.x, 2.0f}}, {0.35f, 0.85f, 1.0f, 0.9f});
        // Half the space left over on both axes centres the text inside its button.
        const glm::vec2 size = _font->measure(_buttons[size_t(k)], BUTTON_PX);
        _canvas->draw_string(_font, r.position + (r.size - size) * 0.5f, _buttons[size_t(k)], BUTTON_PX, {1, 1, 1, 1},
                             1.0f);
    }
}
