/*
 * Lays out the pause menu once, wires its buttons to the callbacks it is handed, and later adjusts
 * the same controls whenever the menu is shown. build has to run first, because arm_restart and
 * say work on the controls it stored. show clears two one-shot flags; arm_restart and
 * first_exit_failure then set them, and their result tells the caller whether this was the first
 * time since.
 */
#include "ui/pause_menu.h"

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "ui/hud.h"
#include "ui/menu_look.h"

namespace {
constexpr float PAUSE_W = 420, PAUSE_H = 390, PAUSE_H_TUTORIAL = 480;
}  // namespace

void PauseMenu::build(engine::Control* root, Actions actions) {
    _panel = root->make_child<engine::Panel>("PausePanel");
    _panel->style = MENU_STYLE;
    _panel->set_around({0.5f, 0.5f}, {-PAUSE_W / 2, -PAUSE_H / 2}, {PAUSE_W / 2, PAUSE_H / 2});
    _panel->visible = false;
    engine::BoxContainer* col = column_in(_panel, 22);
    auto* title = col->make_child<engine::Label>("Title", "Пауза");
    title->font_size = 28;
    title->h_align = engine::HAlign::CENTER;
    _note = col->make_child<engine::Label>("Note");
    _note->font_size = 15;
    _note->color = {0.75f, 0.80f, 0.88f, 1.0f};
    _note->h_align = engine::HAlign::CENTER;
    _note->autowrap = true;
    const engine::AliveToken alive = _hud.alive_token();
    menu_button(col, "Resume", "Продолжить")->pressed.connect(alive, actions.resume);
    _tut_btns[0] = menu_button(col, "RepeatHint", "Повторить подсказку");
    // The lambda keeps its own copy of the callback, because actions is gone once build returns.
    _tut_btns[0]->pressed.connect(alive, [tutorial = actions.tutorial] { tutorial("repeat_hint"); });
    _restart_all_btn = menu_button(col, "RestartAll", std::string(RESTART_ALL_TEXT));
    _restart_all_btn->pressed.connect(alive, [tutorial = actions.tutorial] { tutorial("restart_all"); });
    // The same button also sits in the array, so the loop in show switches both tutorial buttons
    // together.
    _tut_btns[1] = _restart_all_btn;
    _save_btn = menu_button(col, "Save", "Сохранить игру");
    _save_btn->pressed.connect(alive, actions.save);
    menu_button(col, "Settings", "Настройки")->pressed.connect(alive, actions.settings);
    _exit_btn = menu_button(col, "Exit", "Сохранить и выйти в меню");
    _exit_btn->pressed.connect(alive, actions.exit);
}

void PauseMenu::show(bool on, const Look& look) {
    if (!_panel) return;
    _panel->visible = on;
    for (engine::Button* b : _tut_btns) b->visible = look.tutorial;
    _restart_all_armed = false;
    _restart_all_btn->set_text(std::string(RESTART_ALL_TEXT));
    // The offsets are half sizes around the centre: the tutorial's 480 gives -240 to 240, the
    // plain 390 gives -195 to 195.
    const float h = look.tutorial ? PAUSE_H_TUTORIAL : PAUSE_H;
    _panel->set_offsets(-PAUSE_W / 2, -h / 2, PAUSE_W / 2, h / 2);
    _save_btn->visible = !look.online && !look.tutorial;
    _exit_btn->set_text(look.online || look.tutorial ? "Выйти в меню" : "Сохранить и выйти в меню");
    _exit_save_failed = false;
    // Hiding leaves the note as it was; the flags and button texts above are reset either way.
    if (!on) return;
    _note->visible = !look.online;
    if (look.online) return;
    _note->set_text(look.note);
}

// Unlike show, this keeps an armed restart and a noted exit failure.
void PauseMenu::set_visible(bool on) {
    if (_panel) _panel->visible = on;
}

bool PauseMenu::arm_restart() {
    if (_restart_all_armed) return false;
    _restart_all_armed = true;
    _restart_all_btn->set_text("Точно сначала? Нажми ещё раз");
    return true;
}

bool PauseMenu::first_exit_failure() {
    if (_exit_save_failed) return false;
    _exit_save_failed = true;
    return true;
}

void PauseMenu::say(const std::string& text) {
    _note->set_text(text);
    _note->visible = true;
}
