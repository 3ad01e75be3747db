/*
 * Builds a full-screen veil with a centred card and turns its two buttons into one answer. Each
 * button closes the dialog first and then emits its signal, with _closing making sure that only
 * the first answer counts. Calling close() directly emits neither signal.
 */
#include "engine/ui/confirm_dialog.h"

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"

namespace engine {

ConfirmDialog::ConfirmDialog(std::string title, std::string text, std::string ok_text, std::string cancel_text,
                             glm::vec2 least_size)
    : Control("ConfirmDialog"), _text(text) {
    set_full_rect();
    mouse_filter = MouseFilter::STOP;
    auto* card = make_child<Panel>("Card");
    card->style = {{0.09f, 0.10f, 0.13f, 0.98f}, {0.55f, 0.60f, 0.72f, 1.0f}, 2.0f};
    const glm::vec2 half = least_size * 0.5f;
    // The card is 40 pixels taller than least_size: 420 by 160 gives corners at -210, -100 and
    // 210, 100 around the screen's centre. It grows if its content needs more.
    card->set_around({0.5f, 0.5f}, -half - glm::vec2(0, 20), half + glm::vec2(0, 20));
    auto* col = card->make_child<BoxContainer>("Column", true);
    col->set_full_rect();
    // Right and bottom offsets are measured from the far edges, so negative values pull the column
    // inwards.
    col->set_offsets(18, 14, -18, -14);
    col->separation = 10;
    auto* head = col->make_child<Label>("Title", std::move(title));
    head->font_size = 20;
    head->h_align = HAlign::CENTER;
    head->mouse_filter = MouseFilter::IGNORE;
    auto* body = col->make_child<Label>("Text", std::move(text));
    body->font_size = 16;
    body->autowrap = true;
    body->h_align = HAlign::CENTER;
    body->mouse_filter = MouseFilter::IGNORE;
    // The text is the only expanding child of the column, so it takes the spare height and keeps
    // the buttons at the bottom.
    body->v_flags = SIZE_FILL | SIZE_EXPAND;
    auto* row = col->make_child<BoxContainer>("Buttons", false);
    row->separation = 12;
    _ok = row->make_child<Button>("Ok", std::move(ok_text));
    _cancel = row->make_child<Button>("Cancel", std::move(cancel_text));
    for (Button* b : {_ok, _cancel}) {
        b->min_size = {0, 40};
        // Both expand with the same stretch ratio, so they share the row's spare width equally.
        b->h_flags = SIZE_FILL | SIZE_EXPAND;
    }
    // The dialog is hidden before listeners run. Emitting after close() needs queue_free() to
    // leave this object alive until the handler ends.
    _ok->pressed.connect(alive_token(), [this] {
        if (_closing) return;
        close();
        confirmed.emit();
    });
    _cancel->pressed.connect(alive_token(), [this] {
        if (_closing) return;
        close();
        cancelled.emit();
    });
}

void ConfirmDialog::close() {
    if (_closing) return;
    _closing = true;
    visible = false;
    queue_free();
}

void ConfirmDialog::_draw() { draw_rect({{0, 0}, size()}, {0, 0, 0, 0.55f}); }

}  // namespace engine
