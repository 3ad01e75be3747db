#pragma once
// The input state of one window: named actions bound to keys and mouse
// buttons, held keys and buttons, and the stream of events for handlers.
//
// Every event, real or synthetic, goes through push(). Key repeats change
// nothing and reach no handler. A press and its release that arrive between
// two frames still count: the action reads as pressed (and just pressed) for
// the whole frame that follows, so a quick tap is never lost to a poll.
// end_frame() closes the frame; the client calls it after each tree frame.
// A handler that takes a press for itself (the click that captures the mouse)
// swallows it: until its release it counts for no action and no poll.
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/input_event.h"
#include "engine/scene/signal.h"

namespace engine {

// What an action is bound to: a key or a mouse button.
struct InputTrigger {
    enum class Kind : uint8_t { KEY, BUTTON } kind = Kind::KEY;
    Key key = Key::UNKNOWN;
    MouseButton button = MouseButton::LEFT;

    static InputTrigger of(Key k) { return {Kind::KEY, k, MouseButton::LEFT}; }
    static InputTrigger of(MouseButton b) { return {Kind::BUTTON, Key::UNKNOWN, b}; }
    bool matches(const InputEvent& e) const;
};

class Input {
public:
    // Adds a trigger to an action (made on first use).
    void bind(std::string_view action, InputTrigger trigger);
    void unbind_all(std::string_view action);
    bool has_action(std::string_view action) const;
    // The actions a key or button event triggers, in name order.
    std::vector<std::string> actions_of(const InputEvent& e) const;

    // Feeds one event: updates the state, then emits `event` (echoes neither).
    void push(const InputEvent& e);
    // Clears the per-frame marks.
    void end_frame();
    // The key or button press `e` (the one being handled) counts for nothing
    // from now on: actions bound to it read as if it had not come, and its
    // release ends no hold. A press already released, or no press, changes
    // nothing.
    void swallow(const InputEvent& e);

    bool is_action_pressed(std::string_view action) const;
    bool is_action_just_pressed(std::string_view action) const;
    bool is_action_just_released(std::string_view action) const;
    bool is_key_pressed(Key k) const;
    bool is_button_pressed(MouseButton b) const;
    // The mouse motion and last pointer position of this frame.
    glm::dvec2 frame_motion() const { return _frame_motion; }
    glm::dvec2 pointer_position() const { return _pointer; }

    // Forgets every held key and button (focus lost: the key-ups never come).
    void release_all();

    Signal<const InputEvent&> event;

private:
    // Presses are counted per frame, not flagged, so that swallowing one
    // press leaves an earlier tap of the same frame standing.
    struct Action {
        std::vector<InputTrigger> triggers;
        int held = 0;  // triggers held now, swallowed ones not counted
        int presses_in_frame = 0;
        bool released_in_frame = false;
    };
    struct Held {
        bool down = false;
        bool swallowed = false;  // down, but taken by a handler
        int presses_in_frame = 0;
    };
    const Action* _find(std::string_view action) const;
    Held* _held_of(const InputEvent& e);
    void _set(const InputEvent& e, bool down);

    std::map<std::string, Action, std::less<>> _actions;
    std::array<Held, size_t(Key::COUNT)> _keys{};
    std::array<Held, size_t(MouseButton::COUNT)> _buttons{};
    glm::dvec2 _frame_motion{0.0};
    glm::dvec2 _pointer{0.0};
};

}  // namespace engine
