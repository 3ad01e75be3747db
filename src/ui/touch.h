#pragma once
// The on-screen controls, the layer "Touch" above the HUD: a floating stick
// on the left half for walking, drags on the right half for looking, an
// optional d-pad at the bottom left, round action buttons at the bottom right
// that change with the mode (on foot, in the ship), and a menu button in the
// top right corner. It only gathers input: the hero polls it every frame.
// Every widget ignores the pointer, so the same touches reach the HUD below.
// Built only on touch screens (`active`); tests and bots also drive the
// state directly (press, add_look, queue_tap).
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/input_event.h"
#include "engine/render/canvas_item.h"
#include "engine/ui/ui_canvas.h"

namespace engine {
class Control;
class Input;
class Label;
class TextureRect;
class Texture;
}  // namespace engine
class Settings;

class Touch : public engine::UiCanvas {
public:
    static constexpr float STICK_R = 110;
    static constexpr float BTN = 92;
    static constexpr float BTN_DRAG_CANCEL = 22;
    static constexpr float DPAD_CELL = 84;
    static constexpr float DPAD_GAP = 4;
    static constexpr float DPAD_LEFT = 24;
    static constexpr float DPAD_BOTTOM = 100;
    static constexpr double DPAD_DEAD = 0.28;
    static constexpr double TAP_TIME = 0.3;
    static constexpr int LAYER = 2;

    enum class Mode { FOOT, SHIP, ANY };
    struct TouchButton {
        std::string id;
        engine::Control* node = nullptr;
        engine::TextureRect* panel = nullptr;
        int touch = -1;
        glm::dvec2 start{0.0};
        Mode mode = Mode::ANY;
    };

    Touch();
    ~Touch() override;

    // Handed in before the scene enters (each may stay null).
    Settings* settings = nullptr;
    engine::Input* input = nullptr;
    bool touch_screen = false;            // the platform reports a touch screen
    std::function<double()> clock_ms;     // process clock; steady clock by default

    bool active = false;
    glm::dvec2 move{0.0};  // stick or d-pad, each component -1..1, y negative upward

    glm::dvec2 take_look();
    bool is_pressed(std::string_view id) const;
    // The oldest queued tap, or (-1, -1).
    glm::dvec2 take_tap();
    void drop_taps() { _taps.clear(); }
    engine::Rect2 btn_rect(std::string_view id);
    void set_btn_visible(std::string_view id, bool on);
    bool btn_visible(std::string_view id) const { return _hidden.count(std::string(id)) == 0; }
    void set_in_ship(bool on);
    bool in_ship() const { return _in_ship; }
    void apply_settings();
    // The decision `active` takes on entering: a touch screen, a phone, or the
    // setting force_touch.
    bool will_be_active() const;

    // One touch event (down, up or drag), as the input stream gives it.
    void touch_event(const engine::InputEvent& e);

    // Driving the state without a screen (tests, the bot).
    void press(std::string_view id, bool down);
    void add_look(glm::dvec2 pixels) { _look += pixels; }
    void queue_tap(glm::dvec2 at) { _taps.push_back(at); }
    size_t queued_taps() const { return _taps.size(); }

    // The settings as read and clamped.
    bool dpad_on() const { return _dpad_on; }
    double scale() const { return _scale; }
    double btn_alpha() const { return _btn_alpha; }
    double dpad_alpha() const { return _dpad_alpha; }
    const std::vector<TouchButton>& buttons() const { return _buttons; }
    glm::dvec2 stick_move() const { return _stick_move; }

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double delta_seconds) override;

private:
    void _read_settings();
    void _build();
    void _apply_opacity();
    void _set_held(TouchButton& b, bool on);
    void _release_finger(int finger);
    void _update_move();
    glm::dvec2 _dpad_dir(glm::dvec2 p) const;
    void _light_arrows();
    bool _dpad_shown() const;
    engine::Rect2 _dpad_area() const;
    double _now_ms() const;
    void _connect_input();

    engine::Control* _root = nullptr;
    std::vector<TouchButton> _buttons;
    std::map<std::string, bool> _pressed;  // used while no control is built
    std::set<std::string> _hidden;
    engine::TextureRect* _stick_circle = nullptr;
    engine::TextureRect* _stick_knob = nullptr;
    int _stick_finger = -1;
    glm::dvec2 _stick_origin{0.0};
    glm::dvec2 _stick_move{0.0};
    engine::Control* _dpad = nullptr;
    std::map<std::string, engine::TextureRect*> _arrows;
    int _dpad_finger = -1;
    glm::dvec2 _dpad_move{0.0};
    int _look_finger = -1;
    struct Start {
        glm::dvec2 at;
        double ms;
        bool moved;
    };
    std::map<int, Start> _touch_start;
    std::deque<glm::dvec2> _taps;
    glm::dvec2 _look{0.0};
    bool _dpad_on = true;
    double _scale = 1.0, _btn_alpha = 1.0, _dpad_alpha = 1.0;
    bool _in_ship = false;
    std::shared_ptr<engine::Texture> _disc, _ring, _cell, _cell_ring;
    engine::ConnectionId _input_connection = 0;
    engine::Input* _connected_input = nullptr;
};
