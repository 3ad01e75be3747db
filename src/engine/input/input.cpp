/*
 * Turns a stream of events into state that can be polled. push() updates the key, button and
 * action records first and emits the event afterwards, so a handler sees the new state and can
 * call swallow() on the press it is handling. _keys and _buttons record what is down, while each
 * action counts how many of its triggers are held; the two move together so that a release undoes
 * its press. Press and release marks last until end_frame(), which has to run after the frame's
 * polls.
 */
#include "engine/input/input.h"

namespace engine {

bool InputTrigger::matches(const InputEvent& e) const {
    if (kind == Kind::KEY) return e.type == InputEvent::Type::KEY && e.key == key && key != Key::UNKNOWN;
    return e.type == InputEvent::Type::MOUSE_BUTTON && e.button == button;
}

void Input::bind(std::string_view action, InputTrigger trigger) {
    auto it = _actions.find(action);
    if (it == _actions.end()) it = _actions.emplace(std::string(action), Action{}).first;
    it->second.triggers.push_back(trigger);
}

void Input::unbind_all(std::string_view action) {
    auto it = _actions.find(action);
    if (it != _actions.end()) _actions.erase(it);
}

bool Input::has_action(std::string_view action) const { return _find(action) != nullptr; }

std::vector<std::string> Input::actions_of(const InputEvent& e) const {
    std::vector<std::string> out;
    for (const auto& [name, a] : _actions)
        for (const InputTrigger& t : a.triggers)
            if (t.matches(e)) {
                out.push_back(name);
                break;
            }
    return out;
}

const Input::Action* Input::_find(std::string_view action) const {
    auto it = _actions.find(action);
    return it == _actions.end() ? nullptr : &it->second;
}

Input::Held* Input::_held_of(const InputEvent& e) {
    if (e.type == InputEvent::Type::KEY) {
        if (e.key == Key::UNKNOWN || e.key >= Key::COUNT) return nullptr;
        return &_keys[size_t(e.key)];
    }
    if (e.type == InputEvent::Type::MOUSE_BUTTON) {
        if (e.button >= MouseButton::COUNT) return nullptr;
        return &_buttons[size_t(e.button)];
    }
    return nullptr;
}

void Input::_set(const InputEvent& e, bool down) {
    Held* h = _held_of(e);
    if (!h || h->down == down) return;  // a second down without an up changes nothing
    h->down = down;
    if (down) ++h->presses_in_frame;
    if (!down && h->swallowed) {
        // Its press was taken from every action already.
        h->swallowed = false;
        // Going on would lower the count of an action that another trigger still holds.
        return;
    }
    for (auto& [name, a] : _actions) {
        for (const InputTrigger& t : a.triggers) {
            if (!t.matches(e)) continue;
            if (down) {
                // With W and UP bound to one action, W down gives held 1 and one press, and UP
                // down gives held 2 and no new press; only the second release brings held to 0 and
                // marks the action released.
                if (a.held++ == 0) ++a.presses_in_frame;
            } else if (a.held > 0) {
                // A trigger bound while its key was already down was never counted in held; the
                // guard keeps its release from taking the count below 0.
                if (--a.held == 0) a.released_in_frame = true;
            }
        }
    }
}

void Input::swallow(const InputEvent& e) {
    if (e.echo || !e.pressed) return;
    Held* h = _held_of(e);
    if (!h || !h->down || h->swallowed) return;
    h->swallowed = true;
    // A tap followed by a second, swallowed press in the same frame goes from 2 presses to 1, so
    // the tap still counts.
    if (h->presses_in_frame > 0) --h->presses_in_frame;
    for (auto& [name, a] : _actions) {
        for (const InputTrigger& t : a.triggers) {
            if (!t.matches(e) || a.held == 0) continue;
            // The last holder is the press that started the hold: its press
            // mark goes with it. Another trigger still held keeps the action.
            if (--a.held == 0 && a.presses_in_frame > 0) --a.presses_in_frame;
        }
    }
}

void Input::push(const InputEvent& e) {
    if (e.echo) return;
    switch (e.type) {
        case InputEvent::Type::KEY:
        case InputEvent::Type::MOUSE_BUTTON:
            _set(e, e.pressed);
            if (e.type == InputEvent::Type::MOUSE_BUTTON) _pointer = e.position;
            break;
        case InputEvent::Type::MOUSE_MOTION:
            _frame_motion += e.relative;
            _pointer = e.position;
            break;
        case InputEvent::Type::SYSTEM:
            // Done before the emit below, so handlers of the focus event already find every hold
            // ended.
            if (e.system == SystemEvent::FOCUS_LOST) release_all();
            break;
        default: break;
    }
    event.emit(e);
}

void Input::end_frame() {
    for (auto& [name, a] : _actions) {
        a.presses_in_frame = 0;
        a.released_in_frame = false;
    }
    for (Held& h : _keys) h.presses_in_frame = 0;
    for (Held& h : _buttons) h.presses_in_frame = 0;
    _frame_motion = glm::dvec2(0.0);
}

void Input::release_all() {
    for (auto& [name, a] : _actions) {
        // presses_in_frame is left alone, so a tap from earlier in this frame still reads as
        // pressed until end_frame().
        if (a.held > 0) a.released_in_frame = true;
        a.held = 0;
    }
    for (Held& h : _keys) h.down = h.swallowed = false;
    for (Held& h : _buttons) h.down = h.swallowed = false;
}

bool Input::is_action_pressed(std::string_view action) const {
    const Action* a = _find(action);
    return a && (a->held > 0 || a->presses_in_frame > 0);
}

bool Input::is_action_just_pressed(std::string_view action) const {
    const Action* a = _find(action);
    return a && a->presses_in_frame > 0;
}

bool Input::is_action_just_released(std::string_view action) const {
    const Action* a = _find(action);
    return a && a->released_in_frame;
}

bool Input::is_key_pressed(Key k) const {
    if (k == Key::UNKNOWN || k >= Key::COUNT) return false;
    const Held& h = _keys[size_t(k)];
    // A swallowed key can still read as pressed when an earlier press of the same frame was not
    // swallowed.
    return (h.down && !h.swallowed) || h.presses_in_frame > 0;
}

bool Input::is_button_pressed(MouseButton b) const {
    if (b >= MouseButton::COUNT) return false;
    const Held& h = _buttons[size_t(b)];
    return (h.down && !h.swallowed) || h.presses_in_frame > 0;
}

}  // namespace engine
