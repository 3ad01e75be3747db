#pragma once
// The on-screen controls, the sibling "Touch" of the hero. The controls are
// built only on touch screens (`active`); until they exist this node keeps the
// state the hero polls, and tests and the bot drive it directly.
#include <deque>
#include <set>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/scene/node.h"

class Touch : public engine::Node {
public:
    Touch() : engine::Node("Touch") {}

    bool active = false;
    glm::dvec2 move{0.0};  // stick or d-pad, each component -1..1, y negative upward

    glm::dvec2 take_look() {
        const glm::dvec2 d = _look;
        _look = glm::dvec2(0.0);
        return d;
    }
    bool is_pressed(std::string_view id) const { return _held.count(std::string(id)) != 0; }
    // The oldest queued tap, or (-1, -1).
    glm::dvec2 take_tap() {
        if (_taps.empty()) return {-1.0, -1.0};
        const glm::dvec2 t = _taps.front();
        _taps.pop_front();
        return t;
    }
    void drop_taps() { _taps.clear(); }
    void set_btn_visible(std::string_view id, bool on) {
        if (on) _hidden.erase(std::string(id));
        else {
            _hidden.insert(std::string(id));
            _held.erase(std::string(id));
        }
    }
    bool btn_visible(std::string_view id) const { return _hidden.count(std::string(id)) == 0; }
    void set_in_ship(bool on) { _in_ship = on; }
    bool in_ship() const { return _in_ship; }
    void apply_settings() {}
    bool touch_screen_present() const { return false; }

    // Driving the controls without a screen.
    void press(std::string_view id, bool down) {
        if (down && btn_visible(id)) _held.insert(std::string(id));
        else _held.erase(std::string(id));
    }
    void add_look(glm::dvec2 pixels) { _look += pixels; }
    void queue_tap(glm::dvec2 at) { _taps.push_back(at); }
    size_t queued_taps() const { return _taps.size(); }

private:
    glm::dvec2 _look{0.0};
    std::set<std::string> _held;
    std::set<std::string> _hidden;
    std::deque<glm::dvec2> _taps;
    bool _in_ship = false;
};
