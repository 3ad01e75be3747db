#pragma once
// A box that is ticked or not, with its text to the right; each click flips it.
#include "engine/ui/button.h"

namespace engine {

class CheckBox : public Button {
public:
    explicit CheckBox(std::string name = "CheckBox", std::string text = {}) : Button(std::move(name), std::move(text)) {
        flat = true;
    }
    bool checked() const { return _checked; }
    // From code: no signal unless asked for.
    void set_checked(bool on, bool emit = false);

    Signal<bool> toggled;

    glm::vec2 content_min_size() override;

protected:
    void _draw() override;
    void _activated() override { set_checked(!_checked, true); }

private:
    bool _checked = false;
};

}  // namespace engine
