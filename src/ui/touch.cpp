/*
 * Draws the on-screen controls and turns finger events into movement, look deltas, held buttons
 * and taps. Entering the tree decides whether the layer is active, then reads the settings, builds
 * the controls and connects the input. A finger going down is offered to the buttons, then to the
 * arrow pad; otherwise the left half of the screen makes it the stick and the right half the look.
 * That role is kept as a finger id, with -1 for none, and later drags and the release are matched
 * against it. The results wait as state to be read, and take_look() and take_tap() use up what
 * they return.
 */
#include "ui/touch.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/input/input.h"
#include "engine/render/texture.h"
#include "engine/render/utf8.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "frontend/settings.h"

using engine::Control;

namespace {

// The fill shows the state of a button or arrow: dark when released, light when held.
constexpr glm::vec4 FILL_DARK{0.06f, 0.07f, 0.10f, 0.50f};
constexpr glm::vec4 FILL_LIGHT{0.90f, 0.94f, 1.00f, 0.45f};
constexpr glm::vec4 EDGE{0.92f, 0.94f, 1.00f, 0.85f};
constexpr glm::vec4 GLYPH{0.96f, 0.97f, 1.00f, 0.95f};

enum class Glyph { NONE, CIRCLE, CROSS, SQUARE, TRIANGLE };

// One button of the table. The offset runs from a screen corner to the button's top left, before
// scaling: the top right corner for "menu", the bottom right for the others. With Glyph::NONE the
// label text is drawn instead of an icon.
struct ButtonRow {
    const char* id;
    const char* label;
    Glyph glyph;
    Touch::Mode mode;
    glm::vec2 offset;
};
// "talk" and "exit" share one place, which works because FOOT and SHIP buttons are not shown
// together.
constexpr ButtonRow BUTTONS[] = {
    {"mine", "", Glyph::CIRCLE, Touch::Mode::FOOT, {-250, -300}},
    {"build", "", Glyph::CROSS, Touch::Mode::FOOT, {-120, -300}},
    {"jump", "", Glyph::TRIANGLE, Touch::Mode::FOOT, {-120, -190}},
    {"run", "", Glyph::SQUARE, Touch::Mode::FOOT, {-250, -190}},
    {"talk", "🎤", Glyph::NONE, Touch::Mode::FOOT, {-380, -300}},
    {"exit", "R", Glyph::NONE, Touch::Mode::SHIP, {-380, -300}},
    {"planet", "Планета", Glyph::NONE, Touch::Mode::SHIP, {-510, -300}},
    {"launch", "Старт", Glyph::NONE, Touch::Mode::SHIP, {-510, -190}},
    {"menu", "☰", Glyph::NONE, Touch::Mode::ANY, {-84, 24}},
};

// A white rounded square (corner radius 0.5 of the side: a disc) with a soft
// one-pixel edge, or only its border ring; its users tint it.
std::shared_ptr<engine::Texture> round_texture(double corner, bool ring) {
    const int n = 128;
    engine::Image img(n, n, engine::ImageFormat::RGBA8);
    // half stops one pixel short of the image's half side, so the soft edge fits inside the
    // texture instead of being cut off.
    const double c = (n - 1) / 2.0, half = n / 2.0 - 1.0, r = corner * n, w = 3.0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Distance inside the rounded square's edge (positive inside).
            const double qx = std::abs(x - c) - (half - r), qy = std::abs(y - c) - (half - r);
            // The hypot term measures distance around the corner arcs; the min term covers points
            // deeper in, where both coordinates are negative. With corner 0.18, pixel (1, 63)
            // gives qx = 62.5 - 39.96 = 22.54, so inside is 0.5 and the alpha reaches 1; one pixel
            // further out it is 0.
            const double out = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0);
            const double inside = r - out;
            double a = std::clamp(inside + 0.5, 0.0, 1.0);
            // Fades the middle away: alpha is still full 2.5 pixels inside the edge and gone at
            // 3.5.
            if (ring) a *= std::clamp(w - inside + 0.5, 0.0, 1.0);
            img.set_pixel(x, y, {1, 1, 1, float(a)});
        }
    return std::make_shared<engine::Texture>(std::move(img));
}

// The line glyphs of the four action buttons.
class GlyphIcon final : public Control {
public:
    GlyphIcon(Glyph g, float width) : Control("Glyph"), _glyph(g), _width(width) {
        mouse_filter = engine::MouseFilter::IGNORE;
    }

protected:
    void _draw() override {
        const glm::vec2 c = size() * 0.5f;
        // Every shape is a fraction of s, so the icons scale with the button; the circle's radius
        // comes to 0.2 of the width.
        const float s = 0.4f * size().x;
        auto line = [&](glm::vec2 a, glm::vec2 b) { draw_line(c + a, c + b, GLYPH, _width); };
        switch (_glyph) {
            case Glyph::CIRCLE:
                // The last segment ends at a full turn, which closes the circle.
                for (int i = 0; i < 32; ++i) {
                    const float a0 = float(i) / 32.0f * 6.2831853f, a1 = float(i + 1) / 32.0f * 6.2831853f;
                    line(0.5f * s * glm::vec2(std::cos(a0), std::sin(a0)), 0.5f * s * glm::vec2(std::cos(a1), std::sin(a1)));
                }
                break;
            case Glyph::CROSS:
                line({-0.46f * s, -0.46f * s}, {0.46f * s, 0.46f * s});
                line({-0.46f * s, 0.46f * s}, {0.46f * s, -0.46f * s});
                break;
            case Glyph::SQUARE: {
                const float h = 0.43f * s;
                line({-h, -h}, {h, -h});
                line({h, -h}, {h, h});
                line({h, h}, {-h, h});
                line({-h, h}, {-h, -h});
                break;
            }
            case Glyph::TRIANGLE: {
                const float r = 0.56f * s, dy = 0.04f * s;
                glm::vec2 p[3];
                for (int i = 0; i < 3; ++i) {
                    // Starts at minus 90 degrees, which is up because y grows downwards, and steps
                    // by 120 degrees. With dy the tip lies at -0.52 s and the base at 0.32 s.
                    const float a = -1.5707963f + float(i) * 2.0943951f;
                    p[i] = {r * std::cos(a), r * std::sin(a) + dy};
                }
                line(p[0], p[1]);
                line(p[1], p[2]);
                line(p[2], p[0]);
                break;
            }
            case Glyph::NONE:
                break;
        }
    }

private:
    Glyph _glyph;
    float _width;
};

// Fills the parent by default; the stick parts replace that with their own rectangle afterwards.
// The returned pointer lets the caller change the tint later.
engine::TextureRect* disc(Control* parent, const std::shared_ptr<engine::Texture>& tex, glm::vec4 tint, std::string name) {
    auto* d = parent->make_child<engine::TextureRect>(std::move(name));
    d->set_full_rect();
    d->set_texture(tex);
    d->set_tint(tint);
    return d;
}

// The right and bottom edges are excluded, so two rectangles that only touch cannot both claim a
// point.
bool inside(const engine::Rect2& r, glm::dvec2 p) {
    return p.x >= r.position.x && p.y >= r.position.y && p.x < r.position.x + r.size.x && p.y < r.position.y + r.size.y;
}

}  // namespace

Touch::Touch() : engine::UiCanvas("Touch", LAYER) {}
Touch::~Touch() = default;

// clock_ms, when set, replaces the real clock. The steady clock is used otherwise, so changes to
// the system time cannot distort the length of a tap.
double Touch::_now_ms() const {
    if (clock_ms) return clock_ms();
    using namespace std::chrono;
    return double(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count()) / 1000.0;
}

void Touch::_enter_tree() {
    // Entering the tree again keeps the controls already built; _process() then reconnects the
    // input that _exit_tree() let go.
    if (_root) return;
    _root = make_child<Control>("Root");
    _root->set_full_rect();
    _root->mouse_filter = engine::MouseFilter::IGNORE;
    // touch_screen and settings must be in place by now, because an inactive layer builds no
    // buttons here.
    active = will_be_active();
    _root->visible = active;
    if (!active) return;
    _read_settings();
    _build();
    _connect_input();
}

// A touch screen is enough by itself; without one, a mobile platform or the "force_touch" setting
// turns the layer on.
bool Touch::will_be_active() const {
    return touch_screen || (settings && (settings->is_mobile() || settings->get_bool("force_touch", false)));
}

void Touch::_exit_tree() {
    if (_connected_input && _input_connection) _connected_input->event.disconnect(_input_connection);
    // Forgetting the source makes the comparison in _connect_input() fail on re-entry, so the
    // handler is attached again.
    _connected_input = nullptr;
    _input_connection = 0;
}

// Runs each frame, so input may be assigned or swapped after the layer enters the tree. The old
// connection is dropped before the new one is made, or events from both sources would arrive. An
// id of 0 stands for no connection.
void Touch::_connect_input() {
    if (!active || input == _connected_input) return;
    if (_connected_input && _input_connection) _connected_input->event.disconnect(_input_connection);
    _connected_input = input;
    _input_connection = input ? input->event.connect(alive_token(), [this](const engine::InputEvent& e) {
        if (e.type == engine::InputEvent::Type::TOUCH || e.type == engine::InputEvent::Type::DRAG) touch_event(e);
    }) : 0;
}

void Touch::_process(double delta) {
    _connect_input();
    engine::UiCanvas::_process(delta);
}

// Clamps to the ranges the settings sliders offer, so a stored value outside them cannot make the
// controls vanish or grow without limit.
void Touch::_read_settings() {
    _dpad_on = settings ? settings->get_bool("move_buttons", true) : true;
    _scale = std::clamp(settings ? settings->get_real("btn_scale", 1.0) : 1.0, 0.6, 1.6);
    _btn_alpha = std::clamp(settings ? settings->get_real("btn_alpha", 1.0) : 1.0, 0.1, 1.0);
    _dpad_alpha = std::clamp(settings ? settings->get_real("dpad_alpha", 1.0) : 1.0, 0.1, 1.0);
}

// Starts from nothing, because positions and sizes depend on the scale. Held buttons, finger roles
// and waiting taps are dropped along with the old nodes, so a finger still down during a rebuild
// controls nothing until it touches again.
void Touch::_build() {
    for (engine::Node* c : _root->children()) _root->remove_child(c);
    _buttons.clear();
    _pressed.clear();
    _arrows.clear();
    _touch_start.clear();
    _taps.clear();
    _stick_finger = _dpad_finger = _look_finger = -1;
    _stick_move = _dpad_move = move = glm::dvec2(0.0);
    _dpad = nullptr;
    // The textures do not depend on the scale, so they are made once and reused by later rebuilds.
    if (!_disc) {
        _disc = round_texture(0.5, false);
        _ring = round_texture(0.5, true);
        _cell = round_texture(0.18, false);
        _cell_ring = round_texture(0.18, true);
    }
    const float k = float(_scale);

    _stick_circle = disc(_root, _disc, {1, 1, 1, 0.16f}, "StickCircle");
    _stick_circle->set_rect({0, 0}, glm::vec2(2 * STICK_R));
    _stick_circle->visible = false;
    _stick_knob = disc(_root, _disc, {1, 1, 1, 0.38f}, "StickKnob");
    _stick_knob->set_rect({0, 0}, glm::vec2(2 * 0.42f * STICK_R));
    _stick_knob->visible = false;

    for (const ButtonRow& row : BUTTONS) {
        const bool is_menu = std::string_view(row.id) == "menu";
        const float side = (is_menu ? 0.65f : 1.0f) * BTN * k;
        auto* node = _root->make_child<Control>(std::string("Btn_") + row.id);
        node->mouse_filter = engine::MouseFilter::IGNORE;
        // The offset is scaled as well as the side, so spacing grows with the buttons: at 1.6 the
        // jump button starts 192 left of and 304 above the corner.
        node->set_around(is_menu ? glm::vec2(1, 0) : glm::vec2(1, 1), row.offset * k, row.offset * k + glm::vec2(side));
        TouchButton b{row.id, node, disc(node, _disc, FILL_DARK, "Fill"), -1, {0.0, 0.0}, row.mode};
        disc(node, _ring, EDGE, "Edge");
        if (row.glyph != Glyph::NONE) {
            auto* g = node->make_child<GlyphIcon>(row.glyph, std::max(2.0f, 3.0f * k));
            g->set_full_rect();
        } else {
            auto* l = node->make_child<engine::Label>("Text", row.label);
            // Counts code points, not bytes: the microphone sign takes four bytes in UTF-8 but is
            // one character and gets the large font, while "Старт" gets the small one.
            const bool one = engine::decode_utf8(row.label).size() == 1;
            l->font_size = (is_menu ? (one ? 22.0f : 16.0f) : (one ? 30.0f : 13.0f)) * k;
            l->h_align = engine::HAlign::CENTER;
            l->v_align = engine::VAlign::CENTER;
            l->set_full_rect();
        }
        _buttons.push_back(b);
    }

    if (_dpad_on) {
        const float cell = DPAD_CELL * k, gap = DPAD_GAP * k, side = 3 * cell + 2 * gap;
        _dpad = _root->make_child<Control>("Dpad");
        _dpad->mouse_filter = engine::MouseFilter::IGNORE;
        // Anchored to the bottom left corner, so a larger scale makes the pad grow up and to the
        // right.
        _dpad->set_around({0, 1}, {DPAD_LEFT * k, -DPAD_BOTTOM * k - side}, {DPAD_LEFT * k + side, -DPAD_BOTTOM * k});
        // Column and row in a grid of three by three. The corner cells have no arrow but still
        // belong to the touch area, where they give diagonals.
        const std::tuple<const char*, const char*, int, int> ARROWS[] = {
            {"up", "▲", 1, 0}, {"left", "◀", 0, 1}, {"right", "▶", 2, 1}, {"down", "▼", 1, 2}};
        for (const auto& [dir, glyph, cx, cy] : ARROWS) {
            auto* a = _dpad->make_child<Control>(std::string("Arrow_") + dir);
            a->mouse_filter = engine::MouseFilter::IGNORE;
            a->set_rect({float(cx) * (cell + gap), float(cy) * (cell + gap)}, {cell, cell});
            engine::TextureRect* fill = disc(a, _cell, FILL_DARK, "Fill");
            disc(a, _cell_ring, EDGE, "Edge");
            auto* l = a->make_child<engine::Label>("Text", glyph);
            l->font_size = 30.0f * k;
            l->h_align = engine::HAlign::CENTER;
            l->v_align = engine::VAlign::CENTER;
            l->set_full_rect();
            // Keeps the fill, which _light_arrows() tints; btn_rect() reaches the whole cell
            // through its parent.
            _arrows[dir] = fill;
        }
    }
    _apply_opacity();
    // New nodes know nothing of the current mode or of hidden buttons, so both are applied again.
    // The loop is needed as well because set_in_ship() skips the ANY buttons. It walks a copy
    // since set_btn_visible() writes to _hidden.
    set_in_ship(_in_ship);
    for (const std::string& id : std::set<std::string>(_hidden)) set_btn_visible(id, false);
    update_layout();
}

// The stick shares the arrow pad's opacity, as both are movement controls. Alpha is set on each
// button's node, leaving the tints of its parts alone.
void Touch::_apply_opacity() {
    for (TouchButton& b : _buttons) b.node->modulate.a = float(_btn_alpha);
    if (_dpad) _dpad->modulate.a = float(_dpad_alpha);
    if (_stick_circle) _stick_circle->modulate.a = float(_dpad_alpha);
    if (_stick_knob) _stick_knob->modulate.a = float(_dpad_alpha);
}

void Touch::apply_settings() {
    if (!active) return;
    const bool dpad_was = _dpad_on;
    const double scale_was = _scale;
    _read_settings();
    _apply_opacity();
    // A rebuild drops held fingers, so a change of opacity alone is handled in place.
    if (dpad_was != _dpad_on || std::abs(scale_was - _scale) > 0.001) _build();
}

// Look movement adds up between calls and is cleared on reading, so a second reader in the same
// frame would get zero.
glm::dvec2 Touch::take_look() {
    const glm::dvec2 d = _look;
    _look = glm::dvec2(0.0);
    return d;
}

bool Touch::is_pressed(std::string_view id) const {
    // Only ids with a button ever get an entry, so "craft" and "perf" stay false.
    auto it = _pressed.find(std::string(id));
    return it != _pressed.end() && it->second;
}

// Hands out one tap per call, oldest first; (-1, -1) means none is waiting.
glm::dvec2 Touch::take_tap() {
    if (_taps.empty()) return {-1.0, -1.0};
    const glm::dvec2 t = _taps.front();
    _taps.pop_front();
    return t;
}

// Keeps the finger, the pressed flag and the tint in step. Releasing also frees the finger, so its
// later events no longer match this button.
void Touch::_set_held(TouchButton& b, bool on) {
    if (!on) b.touch = -1;
    _pressed[b.id] = on;
    b.panel->set_tint(on ? FILL_LIGHT : FILL_DARK);
}

// Presses a button without a finger, so it stays held until press() or hiding releases it. When no
// buttons were built, the state is simply recorded if the id is visible; otherwise hidden or
// unknown ids are ignored.
void Touch::press(std::string_view id, bool down) {
    if (_buttons.empty()) {
        _pressed[std::string(id)] = down && btn_visible(id);
        return;
    }
    for (TouchButton& b : _buttons)
        if (b.id == id && b.node->visible) {
            _set_held(b, down);
            return;
        }
}

bool Touch::_dpad_shown() const { return _dpad && _dpad->visible; }

engine::Rect2 Touch::_dpad_area() const { return _dpad ? _dpad->global_rect() : engine::Rect2{}; }

// Answers for button ids, for "dpad" and for single arrows such as "dpad_up". Anything hidden or
// unknown gives an empty rectangle. The layout is updated first so that the answer matches the
// current screen.
engine::Rect2 Touch::btn_rect(std::string_view id) {
    if (!active) return {};
    update_layout();
    if (id == "dpad") return _dpad_shown() ? _dpad_area() : engine::Rect2{};
    if (id.rfind("dpad_", 0) == 0) {
        auto it = _arrows.find(std::string(id.substr(5)));
        if (!_dpad_shown() || it == _arrows.end()) return {};
        return static_cast<Control*>(it->second->parent())->global_rect();
    }
    for (const TouchButton& b : _buttons)
        if (b.id == id && b.node->visible) return b.node->global_rect();
    return {};
}

void Touch::set_in_ship(bool on) {
    _in_ship = on;
    for (TouchButton& b : _buttons) {
        if (b.mode == Mode::ANY) continue;
        // With on false this selects the FOOT buttons, with on true the SHIP ones; a button hidden
        // by name stays hidden in either mode.
        const bool shown = (b.mode == Mode::SHIP) == on && !_hidden.count(b.id);
        b.node->visible = shown;
        // A button that disappears while held is released here, or it would stay pressed until its
        // finger lifted.
        if (!shown && _pressed[b.id]) _set_held(b, false);
    }
    if (_dpad) {
        _dpad->visible = !on;
        if (on) {
            _dpad_finger = -1;
            _dpad_move = glm::dvec2(0.0);
            _light_arrows();
            _update_move();
        }
    }
}

// The choice is kept in _hidden, so it outlasts mode switches and rebuilds. Showing a button of
// the other mode only records the choice; it appears once set_in_ship() switches to its mode.
void Touch::set_btn_visible(std::string_view id, bool on) {
    if (on) _hidden.erase(std::string(id));
    else _hidden.insert(std::string(id));
    if (_buttons.empty() && !on) _pressed.erase(std::string(id));
    for (TouchButton& b : _buttons) {
        if (b.id != id) continue;
        const bool fits = b.mode == Mode::ANY || (b.mode == Mode::SHIP) == _in_ship;
        b.node->visible = on && fits;
        if (!b.node->visible && _pressed[b.id]) _set_held(b, false);
    }
}

// Snaps a point on the pad to one of eight directions or to none. Each axis is measured from the
// centre in half sizes, so the edge is 1 and anything within DPAD_DEAD counts as 0. Diagonals come
// out as 0.707 on both axes, no faster than a straight step.
glm::dvec2 Touch::_dpad_dir(glm::dvec2 p) const {
    const engine::Rect2 r = _dpad_area();
    const glm::dvec2 h = glm::dvec2(r.size) * 0.5;
    if (h.x <= 0 || h.y <= 0) return glm::dvec2(0.0);
    const glm::dvec2 d = (p - (glm::dvec2(r.position) + h)) / h;
    const glm::dvec2 v(d.x > DPAD_DEAD ? 1.0 : d.x < -DPAD_DEAD ? -1.0 : 0.0, d.y > DPAD_DEAD ? 1.0 : d.y < -DPAD_DEAD ? -1.0 : 0.0);
    // Normalizing a zero vector would divide by zero, so the centre is returned as it is.
    return v == glm::dvec2(0.0) ? v : glm::normalize(v);
}

void Touch::_light_arrows() {
    const glm::dvec2 m = _dpad_move;
    // Components are 0, about 0.707 or 1 in size, so a diagonal lights two arrows.
    const std::pair<const char*, bool> lit[] = {{"up", m.y < -0.1}, {"down", m.y > 0.1}, {"left", m.x < -0.1}, {"right", m.x > 0.1}};
    for (const auto& [dir, on] : lit)
        if (auto it = _arrows.find(dir); it != _arrows.end()) it->second->set_tint(on ? FILL_LIGHT : FILL_DARK);
}

// The arrow pad wins over the stick while a finger is on it; when it lifts, a stick still held
// takes over.
void Touch::_update_move() { move = _dpad_finger >= 0 ? _dpad_move : _stick_move; }

// Checks every role, because it is called with just the finger id. Movement is worked out last,
// after the pad and stick have been cleared.
void Touch::_release_finger(int k) {
    for (TouchButton& b : _buttons)
        if (b.touch == k) _set_held(b, false);
    if (_dpad_finger == k) {
        _dpad_finger = -1;
        _dpad_move = glm::dvec2(0.0);
        _light_arrows();
    }
    if (_stick_finger == k) {
        _stick_finger = -1;
        _stick_move = glm::dvec2(0.0);
        _stick_circle->visible = false;
        _stick_knob->visible = false;
    }
    if (_look_finger == k) _look_finger = -1;
    _update_move();
}

void Touch::touch_event(const engine::InputEvent& e) {
    if (!active) return;
    // The hit tests below use global rectangles, so the layout has to be current.
    update_layout();
    const glm::dvec2 p = e.position;
    const int k = e.finger;
    if (e.type == engine::InputEvent::Type::TOUCH && e.pressed) {
        // Buttons come first, so they win where they overlap the pad or the free areas. Fingers
        // caught here or by the pad get no _touch_start entry and so cannot count as taps.
        for (TouchButton& b : _buttons)
            if (b.node->visible && inside(b.node->global_rect(), p)) {
                b.touch = k;
                b.start = p;
                _set_held(b, true);
                return;
            }
        if (_dpad_finger < 0 && _dpad_shown() && inside(_dpad_area(), p)) {
            _dpad_finger = k;
            _dpad_move = _dpad_dir(p);
            _light_arrows();
            _update_move();
            return;
        }
        _touch_start[k] = Start{p, _now_ms(), false};
        if (p.x < viewport_size.x * 0.5) {
            _stick_finger = k;
            // The stick has no fixed place: its centre is wherever the finger lands.
            _stick_origin = p;
            _stick_move = glm::dvec2(0.0);
            _stick_circle->set_rect(glm::vec2(p) - glm::vec2(STICK_R), glm::vec2(2 * STICK_R));
            _stick_knob->set_rect(glm::vec2(p) - glm::vec2(0.42f * STICK_R), glm::vec2(2 * 0.42f * STICK_R));
            _stick_circle->visible = true;
            _stick_knob->visible = true;
            _update_move();
        } else {
            _look_finger = k;
        }
        return;
    }
    if (e.type == engine::InputEvent::Type::TOUCH) {
        if (auto it = _touch_start.find(k); it != _touch_start.end()) {
            const Start s = it->second;
            _touch_start.erase(it);
            // A tap is a short touch that stayed near its start, and it is reported at the point
            // where it began.
            if (!s.moved && (_now_ms() - s.ms) / 1000.0 < TAP_TIME) _taps.push_back(s.at);
        }
        _release_finger(k);
        return;
    }
    // A drag.
    if (auto it = _touch_start.find(k); it != _touch_start.end() && !it->second.moved &&
                                          glm::length(p - it->second.at) > BTN_DRAG_CANCEL)
        it->second.moved = true;
    if (_dpad_finger == k) {
        // Sliding off the pad stops the movement but keeps the finger, so sliding back on resumes
        // it.
        _dpad_move = inside(_dpad_area(), p) ? _dpad_dir(p) : glm::dvec2(0.0);
        _light_arrows();
        _update_move();
        return;
    }
    for (TouchButton& b : _buttons)
        if (b.touch == k) {
            // A finger that slides far enough lets the button go and turns the view instead,
            // starting with its next drag event. Smaller movements are swallowed, so a slightly
            // shaky press stays a press.
            if (glm::length(p - b.start) > BTN_DRAG_CANCEL) {
                _set_held(b, false);
                _look_finger = k;
            }
            return;
        }
    if (_stick_finger == k) {
        glm::dvec2 d = p - _stick_origin;
        const double len = glm::length(d);
        // Keeps the knob on the rim when the finger goes further. Two radii to the right still
        // gives (1, 0), and half a radius gives (0.5, 0).
        if (len > STICK_R) d *= STICK_R / len;
        _stick_move = d / double(STICK_R);
        _stick_knob->set_rect(glm::vec2(_stick_origin + d) - glm::vec2(0.42f * STICK_R), glm::vec2(2 * 0.42f * STICK_R));
        _update_move();
        return;
    }
    if (_look_finger == k) _look += e.relative;
}
