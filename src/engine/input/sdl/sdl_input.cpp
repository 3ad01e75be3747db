/*
 * Sits between SDL and Input. install() hooks into the window, and each SDL event then passes
 * through translate(), which gives one InputEvent or nothing, and on to Input::push(). translate()
 * and key_of() keep no state; the two cases that need more than a one-to-one mapping, the back key
 * and the wheel, are completed in the hook.
 */
#include "engine/input/sdl/sdl_input.h"

#include "engine/platform/sdl_window.h"

namespace engine {

Key SdlInput::key_of(SDL_Scancode code) {
    // SDL numbers these scancodes in a row, as Key does, so an offset is enough. A scancode names
    // a place on the keyboard, so bindings stay put when the layout changes.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return Key(int(Key::A) + (code - SDL_SCANCODE_A));
    // SDL puts 0 after 9 while Key puts NUM_0 before NUM_1, so 0 has its own case below.
    // SDL_SCANCODE_3 gives NUM_1 + 2, which is NUM_3.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return Key(int(Key::NUM_1) + (code - SDL_SCANCODE_1));
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) return Key(int(Key::F1) + (code - SDL_SCANCODE_F1));
    switch (code) {
        case SDL_SCANCODE_0: return Key::NUM_0;
        case SDL_SCANCODE_ESCAPE: return Key::ESCAPE;
        case SDL_SCANCODE_TAB: return Key::TAB;
        case SDL_SCANCODE_SPACE: return Key::SPACE;
        case SDL_SCANCODE_RETURN: return Key::ENTER;
        case SDL_SCANCODE_BACKSPACE: return Key::BACKSPACE;
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT: return Key::SHIFT;
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL: return Key::CTRL;
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT: return Key::ALT;
        case SDL_SCANCODE_UP: return Key::UP;
        case SDL_SCANCODE_DOWN: return Key::DOWN;
        case SDL_SCANCODE_LEFT: return Key::LEFT;
        case SDL_SCANCODE_RIGHT: return Key::RIGHT;
        case SDL_SCANCODE_AC_BACK: return Key::BACK;
        default: return Key::UNKNOWN;
    }
}

std::optional<InputEvent> SdlInput::translate(const SDL_Event& e, glm::ivec2 window_px) {
    const glm::dvec2 px(window_px);
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const Key k = key_of(e.key.keysym.scancode);
            if (k == Key::UNKNOWN) return std::nullopt;
            return InputEvent::key_event(k, e.type == SDL_KEYDOWN, e.key.repeat != 0);
        }
        case SDL_TEXTINPUT:
            return InputEvent::text_event(e.text.text);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;  // the touch event comes too
            MouseButton b;
            if (e.button.button == SDL_BUTTON_LEFT) b = MouseButton::LEFT;
            else if (e.button.button == SDL_BUTTON_RIGHT) b = MouseButton::RIGHT;
            else if (e.button.button == SDL_BUTTON_MIDDLE) b = MouseButton::MIDDLE;
            else return std::nullopt;
            return InputEvent::button_event(b, e.type == SDL_MOUSEBUTTONDOWN, {e.button.x, e.button.y});
        }
        case SDL_MOUSEMOTION:
            // SDL can also report a finger's movement as mouse motion; the drag event already
            // carries it.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            return InputEvent::motion_event({e.motion.xrel, e.motion.yrel}, {e.motion.x, e.motion.y});
        case SDL_MOUSEWHEEL: {
            if (e.wheel.y == 0) return std::nullopt;
            // A wheel notch is a press; Input::push of the release follows in install().
            // It carries the pointer's place: the interface scrolls the list under it.
            return InputEvent::button_event(e.wheel.y > 0 ? MouseButton::WHEEL_UP : MouseButton::WHEEL_DOWN, true,
                                            {e.wheel.mouseX, e.wheel.mouseY});
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
            // SDL gives finger positions as fractions of the window: x = 0.5 in a window 1280
            // pixels wide becomes 640.
            return InputEvent::touch_event(int(e.tfinger.fingerId), e.type == SDL_FINGERDOWN,
                                           {e.tfinger.x * px.x, e.tfinger.y * px.y});
        case SDL_FINGERMOTION:
            return InputEvent::drag_event(int(e.tfinger.fingerId), {e.tfinger.x * px.x, e.tfinger.y * px.y},
                                          {e.tfinger.dx * px.x, e.tfinger.dy * px.y});
        case SDL_APP_WILLENTERBACKGROUND: return InputEvent::system_event(SystemEvent::PAUSED);
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) return InputEvent::system_event(SystemEvent::FOCUS_LOST);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                return InputEvent::system_event(SystemEvent::FOCUS_GAINED);
            // Closing the last window makes SDL send SDL_QUIT as well, so one click can bring two
            // CLOSE_REQUEST events.
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) return InputEvent::system_event(SystemEvent::CLOSE_REQUEST);
            return std::nullopt;
        case SDL_QUIT: return InputEvent::system_event(SystemEvent::CLOSE_REQUEST);
        default: return std::nullopt;
    }
}

void SdlInput::install(SdlWindow& window, Input& input) {
    SdlWindow* w = &window;
    // The hook keeps a pointer to the window and a reference to input, so both must live as long
    // as it can be called.
    window.set_event_hook([w, &input](const SDL_Event& e) {
        std::optional<InputEvent> ev = translate(e, w->size());
        if (!ev) return;
        // Only the press becomes a request. The release still goes through as a KEY event and
        // changes no state, since Input never saw the key go down.
        if (ev->type == InputEvent::Type::KEY && ev->key == Key::BACK && ev->pressed)
            ev = InputEvent::system_event(SystemEvent::BACK_REQUEST);
        input.push(*ev);
        if (ev->type == InputEvent::Type::MOUSE_BUTTON &&
            (ev->button == MouseButton::WHEEL_UP || ev->button == MouseButton::WHEEL_DOWN)) {
            // Without this release the wheel button would stay down and Input would ignore the
            // next notch as a repeated press. The notch still reads as pressed until end_frame(),
            // because its press was counted for the frame.
            InputEvent up = *ev;
            up.pressed = false;
            input.push(up);
        }
    });
}

}  // namespace engine
