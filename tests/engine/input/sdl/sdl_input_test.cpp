/*
 * Feeds hand-filled SDL_Event structs to SdlInput::translate() and checks the engine event that
 * comes out, or that none does. The call is static and is given the window size each time, so the
 * test opens no window.
 */
#include "engine/input/sdl/sdl_input.h"

#include <gtest/gtest.h>

using engine::InputEvent;
using engine::Key;
using engine::MouseButton;
using engine::SdlInput;

namespace {

// Only the scancode is filled in and the keysym's sym stays 0, so the translation has to go by the
// key's place on the keyboard and not by the layout's symbol.
SDL_Event key(Uint32 type, SDL_Scancode code, int repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = Uint8(repeat);
    return e;
}

}  // namespace

TEST(SdlInput, keys_buttons_wheel_and_fingers) {
    const glm::ivec2 window(1000, 500);
    auto ev = SdlInput::translate(key(SDL_KEYDOWN, SDL_SCANCODE_W), window);
    ASSERT_TRUE(ev);
    EXPECT_EQ(ev->key, Key::W);
    EXPECT_TRUE(ev->pressed);
    EXPECT_FALSE(ev->echo);
    ev = SdlInput::translate(key(SDL_KEYDOWN, SDL_SCANCODE_RSHIFT, 1), window);
    ASSERT_TRUE(ev);
    EXPECT_EQ(ev->key, Key::SHIFT);
    EXPECT_TRUE(ev->echo);
    struct Case {
        SDL_Scancode code;
        Key want;
    };
    // SDL numbers the digit scancodes 1 to 9 and then 0, so counting up from SDL_SCANCODE_0 would
    // miss the 9. Both ends are checked for that reason.
    const Case keys[] = {{SDL_SCANCODE_0, Key::NUM_0}, {SDL_SCANCODE_9, Key::NUM_9}, {SDL_SCANCODE_F5, Key::F5},
                         {SDL_SCANCODE_ESCAPE, Key::ESCAPE}, {SDL_SCANCODE_LCTRL, Key::CTRL}};
    for (const Case& c : keys) EXPECT_EQ(SdlInput::key_of(c.code), c.want) << int(c.code);
    // A key the engine has no name for gives no event at all, not one with Key::UNKNOWN.
    EXPECT_FALSE(SdlInput::translate(key(SDL_KEYDOWN, SDL_SCANCODE_KP_PLUS), window));

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    wheel.wheel.mouseX = 300;
    wheel.wheel.mouseY = 420;
    ev = SdlInput::translate(wheel, window);
    ASSERT_TRUE(ev);
    EXPECT_EQ(ev->button, MouseButton::WHEEL_DOWN);
    EXPECT_EQ(ev->position, glm::dvec2(300, 420)) << "the scroll area under the pointer takes the wheel";

    SDL_Event touch_mouse{};
    touch_mouse.type = SDL_MOUSEBUTTONDOWN;
    touch_mouse.button.which = SDL_TOUCH_MOUSEID;
    touch_mouse.button.button = SDL_BUTTON_LEFT;
    EXPECT_FALSE(SdlInput::translate(touch_mouse, window)) << "the finger event comes as a touch";

    SDL_Event finger{};
    finger.type = SDL_FINGERMOTION;
    finger.tfinger.fingerId = 3;
    // SDL gives finger places and moves as fractions of the window: 0.5 * 1000 = 500, 0.25 * 500 =
    // 125 and 0.01 * 1000 = 10. The checks allow a small error because 0.01f is not exact.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    finger.tfinger.dx = 0.01f;
    ev = SdlInput::translate(finger, window);
    ASSERT_TRUE(ev);
    EXPECT_EQ(ev->type, InputEvent::Type::DRAG);
    EXPECT_EQ(ev->finger, 3);
    EXPECT_NEAR(ev->position.x, 500.0, 1e-3);
    EXPECT_NEAR(ev->position.y, 125.0, 1e-3);
    EXPECT_NEAR(ev->relative.x, 10.0, 1e-3);

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    ev = SdlInput::translate(focus, window);
    ASSERT_TRUE(ev);
    EXPECT_EQ(ev->system, engine::SystemEvent::FOCUS_LOST);
}
