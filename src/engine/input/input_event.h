#pragma once
// One input event, as the window delivers it or as a test or the bot makes it.
// Keys and buttons are our own codes, so nothing above the platform layer sees
// SDL.
#include <cstdint>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

namespace engine {

enum class Key : uint8_t {
    UNKNOWN,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    NUM_0, NUM_1, NUM_2, NUM_3, NUM_4, NUM_5, NUM_6, NUM_7, NUM_8, NUM_9,
    ESCAPE, TAB, SPACE, ENTER, BACKSPACE, SHIFT, CTRL, ALT,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    UP, DOWN, LEFT, RIGHT,
    BACK,  // a phone's back key
    COUNT
};

enum class MouseButton : uint8_t { LEFT, RIGHT, MIDDLE, WHEEL_UP, WHEEL_DOWN, COUNT };

// Notifications of the application, not of a device.
enum class SystemEvent : uint8_t { BACK_REQUEST, PAUSED, FOCUS_LOST, FOCUS_GAINED, CLOSE_REQUEST };

struct InputEvent {
    // TEXT: what a key press typed (UTF-8, after the keyboard layout), beside its KEY event.
    enum class Type : uint8_t { KEY, MOUSE_BUTTON, MOUSE_MOTION, TOUCH, DRAG, SYSTEM, TEXT };
    Type type = Type::KEY;
    Key key = Key::UNKNOWN;
    MouseButton button = MouseButton::LEFT;
    SystemEvent system = SystemEvent::FOCUS_LOST;
    bool pressed = false;        // key, button, touch: down (true) or up
    bool echo = false;           // a key repeat
    glm::dvec2 position{0.0};    // pixels: mouse, touch, drag
    glm::dvec2 relative{0.0};    // pixels moved: mouse motion, drag
    int finger = 0;              // touch and drag
    std::string text;            // text: the characters typed

    static InputEvent key_event(Key k, bool is_pressed, bool is_echo = false) {
        InputEvent e;
        e.type = Type::KEY;
        e.key = k;
        e.pressed = is_pressed;
        e.echo = is_echo;
        return e;
    }
    static InputEvent button_event(MouseButton b, bool is_pressed, glm::dvec2 at = {0.0, 0.0}) {
        InputEvent e;
        e.type = Type::MOUSE_BUTTON;
        e.button = b;
        e.pressed = is_pressed;
        e.position = at;
        return e;
    }
    static InputEvent motion_event(glm::dvec2 rel, glm::dvec2 at = {0.0, 0.0}) {
        InputEvent e;
        e.type = Type::MOUSE_MOTION;
        e.relative = rel;
        e.position = at;
        return e;
    }
    static InputEvent touch_event(int finger_index, bool is_pressed, glm::dvec2 at) {
        InputEvent e;
        e.type = Type::TOUCH;
        e.finger = finger_index;
        e.pressed = is_pressed;
        e.position = at;
        return e;
    }
    static InputEvent drag_event(int finger_index, glm::dvec2 at, glm::dvec2 rel) {
        InputEvent e;
        e.type = Type::DRAG;
        e.finger = finger_index;
        e.position = at;
        e.relative = rel;
        return e;
    }
    static InputEvent text_event(std::string typed) {
        InputEvent e;
        e.type = Type::TEXT;
        e.text = std::move(typed);
        return e;
    }
    static InputEvent system_event(SystemEvent s) {
        InputEvent e;
        e.type = Type::SYSTEM;
        e.system = s;
        return e;
    }
};

// "w", "space", "f5", "esc" ... -> Key; UNKNOWN for anything else. Tests and
// the bot name keys this way.
Key key_from_name(std::string_view name);

}  // namespace engine
