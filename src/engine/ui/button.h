#pragma once
// A push button: a face (panel style per state, or none when flat), a
// centred text, a tooltip, a disabled state and a tint. A left-button or
// touch press emits button_down; the release emits button_up, and `pressed`
// when the pointer is still over the button. Disabled buttons take the
// pointer (so nothing behind them acts) but do nothing.
#include <string>

#include <glm/vec4.hpp>

#include "engine/ui/control.h"
#include "engine/ui/panel.h"

namespace engine {

class Button : public Control {
public:
    explicit Button(std::string name = "Button", std::string text = {});

    bool flat = false;
    bool disabled = false;
    glm::vec4 tint{1.0f};  // multiplies the face and the text
    float font_size = 18.0f;
    bool align_left = false;  // text at the left edge (lists), else centred
    glm::vec4 text_color{0.95f, 0.96f, 1.0f, 1.0f};
    PanelStyle normal{{0.20f, 0.23f, 0.30f, 0.95f}, {0.45f, 0.50f, 0.62f, 1.0f}, 2.0f};
    PanelStyle hover_style{{0.27f, 0.31f, 0.40f, 0.97f}, {0.62f, 0.68f, 0.82f, 1.0f}, 2.0f};
    PanelStyle down_style{{0.14f, 0.16f, 0.22f, 0.97f}, {0.70f, 0.76f, 0.90f, 1.0f}, 2.0f};

    void set_text(std::string text);
    const std::string& text() const { return _text; }
    void set_disabled(bool on);
    void set_tint(glm::vec4 c);
    bool is_down() const { return _down; }
    bool is_hovered() const { return _hover; }

    // A press from code (keyboard, tests, bots): as a click.
    void press();

    Signal<> pressed;
    Signal<> button_down;
    Signal<> button_up;

    glm::vec2 content_min_size() override;
    void hover_changed(bool hovered) override;

protected:
    void _draw() override;
    bool _gui_event(const InputEvent& e, glm::vec2 local) override;
    virtual void _activated() { pressed.emit(); }

private:
    std::string _text;
    bool _down = false, _hover = false;
};

}  // namespace engine
