#pragma once
// A modal question: a veil over the whole screen that takes every pointer
// event, and a centred card with a title, a word-wrapped text and two
// buttons. Either button, or close(), hides it and frees it; `confirmed`
// fires for the first button only.
#include <string>

#include "engine/ui/control.h"

namespace engine {

class Button;
class Label;

class ConfirmDialog : public Control {
public:
    ConfirmDialog(std::string title, std::string text, std::string ok_text, std::string cancel_text,
                  glm::vec2 least_size = {420, 160});

    Signal<> confirmed;
    Signal<> cancelled;

    Button* ok_button() const { return _ok; }
    Button* cancel_button() const { return _cancel; }
    const std::string& text() const { return _text; }
    // Hides and frees the dialog (the close box, Esc).
    void close();

protected:
    void _draw() override;

private:
    std::string _text;
    Button* _ok = nullptr;
    Button* _cancel = nullptr;
    bool _closing = false;
};

}  // namespace engine
