#pragma once
// A one-line text field: a click gives it the focus, typed text (TEXT
// events, so any keyboard layout) goes in at the end up to max_length code
// points, Backspace removes the last code point and Enter submits. An empty field shows the placeholder, dimmed.
#include <string>

#include "engine/ui/control.h"

namespace engine {

class LineEdit : public Control {
public:
    explicit LineEdit(std::string name = "LineEdit") : Control(std::move(name)) {
        focusable = true;
        min_size = {80, 30};
    }

    size_t max_length = 0;  // code points; 0 is unlimited
    std::string placeholder;
    float font_size = 16.0f;

    const std::string& text() const { return _text; }
    // From code: cut to max_length, no signal.
    void set_text(std::string text);
    // Typed text (UTF-8), as a keyboard or an on-screen keyboard gives it.
    void insert_text(std::string_view typed);
    bool has_focus() const { return _focus; }

    Signal<const std::string&> text_changed;
    Signal<const std::string&> text_submitted;

    void focus_changed(bool on) override {
        _focus = on;
        queue_redraw();
    }

protected:
    void _draw() override;
    bool _gui_event(const InputEvent& e, glm::vec2 local) override;

private:
    std::string _text;
    bool _focus = false;
};

}  // namespace engine
