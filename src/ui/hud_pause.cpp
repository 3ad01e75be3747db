// The pause menu and the ways out of the game.
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "frontend/save.h"
#include "frontend/settings.h"
#include "ui/hud.h"
#include "ui/hud_net.h"
#include "ui/hud_player.h"
#include "ui/hud_tutorial.h"
#include "ui/menu_look.h"
#include "props/smelter_leave.h"

using engine::Control;

namespace {
constexpr float PAUSE_W = 420, PAUSE_H = 390, PAUSE_H_TUTORIAL = 480;
}  // namespace

// ---------------------------------------------------------------- pause panel

void HUD::_build_pause() {
    _pause_panel = _root->make_child<engine::Panel>("PausePanel");
    _pause_panel->style = MENU_STYLE;
    _pause_panel->set_around({0.5f, 0.5f}, {-PAUSE_W / 2, -PAUSE_H / 2}, {PAUSE_W / 2, PAUSE_H / 2});
    _pause_panel->visible = false;
    engine::BoxContainer* col = column_in(_pause_panel, 22);
    auto* title = col->make_child<engine::Label>("Title", "Пауза");
    title->font_size = 28;
    title->h_align = engine::HAlign::CENTER;
    _pause_note = col->make_child<engine::Label>("Note");
    _pause_note->font_size = 15;
    _pause_note->color = {0.75f, 0.80f, 0.88f, 1.0f};
    _pause_note->h_align = engine::HAlign::CENTER;
    _pause_note->autowrap = true;
    menu_button(col, "Resume", "Продолжить")->pressed.connect(alive_token(), [this] { _pause_resume(); });
    _pause_tut_btns[0] = menu_button(col, "RepeatHint", "Повторить подсказку");
    _pause_tut_btns[0]->pressed.connect(alive_token(), [this] { _pause_tutorial("repeat_hint"); });
    _restart_all_btn = menu_button(col, "RestartAll", std::string(RESTART_ALL_TEXT));
    _restart_all_btn->pressed.connect(alive_token(), [this] { _pause_tutorial("restart_all"); });
    _pause_tut_btns[1] = _restart_all_btn;
    _pause_save_btn = menu_button(col, "Save", "Сохранить игру");
    _pause_save_btn->pressed.connect(alive_token(), [this] { _pause_save(); });
    menu_button(col, "Settings", "Настройки")->pressed.connect(alive_token(), [this] { show_game_settings(true); });
    _pause_exit_btn = menu_button(col, "Exit", "Сохранить и выйти в меню");
    _pause_exit_btn->pressed.connect(alive_token(), [this] { _pause_exit(); });
}

void HUD::toggle_pause(bool on) {
    pause_open = on;
    if (on && tree()) _pause_opened_frame = tree()->frame_index();
    // The tree may be paused under the menu: the HUD keeps running and taking input.
    set_process_mode(on ? engine::ProcessMode::ALWAYS : engine::ProcessMode::INHERIT);
    if (!_pause_panel) return;
    if (!on && _settings_panel.panel()) _settings_panel.panel()->visible = false;
    _pause_panel->visible = on;
    const bool online = _online();
    HudTutorial* tut = _tutorial();
    for (engine::Button* b : _pause_tut_btns) b->visible = tut != nullptr;
    if (auto* layer = tut ? dynamic_cast<engine::CanvasLayer*>(tut->overlay()) : nullptr) layer->visible = !on;
    _restart_all_armed = false;
    _restart_all_btn->set_text(std::string(RESTART_ALL_TEXT));
    const float h = tut ? PAUSE_H_TUTORIAL : PAUSE_H;
    _pause_panel->set_offsets(-PAUSE_W / 2, -h / 2, PAUSE_W / 2, h / 2);
    _pause_save_btn->visible = !online && !tut;
    _pause_exit_btn->set_text(online || tut ? "Выйти в меню" : "Сохранить и выйти в меню");
    _exit_save_failed = false;
    if (!on) return;
    _pause_note->visible = !online;
    if (online) return;
    _pause_note->set_text(tut ? tut->pause_note() : "Мир: " + (save ? save->current_name : std::string()));
}

void HUD::_pause_resume() {
    if (HudPlayer* h = hero()) h->toggle_pause_menu(false);
}

void HUD::_pause_tutorial(std::string_view what) {
    HudTutorial* tut = _tutorial();
    if (what == "restart_all" && !_restart_all_armed) {
        _restart_all_armed = true;
        _restart_all_btn->set_text("Точно сначала? Нажми ещё раз");
        return;
    }
    _pause_resume();
    if (tut) tut->run_command(what);
}

void HUD::_pause_save() {
    HudPlayer* h = hero();
    if (!h) return;
    const bool ok = h->save_game();
    const std::string name = save ? save->current_name : std::string();
    _pause_note->set_text(ok ? "Сохранено: " + name : std::string("Не удалось сохранить"));
    _pause_note->visible = true;
}

void HUD::_pause_exit() {
    HudPlayer* h = hero();
    if (!h || _leaving) return;
    if (HudTutorial* tut = _tutorial()) {
        _leaving = true;
        tut->leave();
        return;
    }
    if (_online()) {
        _leaving = true;
        if (tree())
            tree()->call_group("smelters", [](engine::Node* n) {
                if (auto* s = dynamic_cast<SmelterLeave*>(n)) s->flush_smelt_before_leave();
            });
        if (HudNet* n = net()) n->link_push_kit();
        _exit_wait = ONLINE_EXIT_WAIT;
        return;
    }
    // Offline the world is saved first. A failed save keeps the player here
    // with the reason, once: leaving at once would lose the session unseen;
    // a second press leaves all the same.
    if (!h->save_game() && !_exit_save_failed) {
        _exit_save_failed = true;
        _pause_note->set_text("Не удалось сохранить");
        _pause_note->visible = true;
        return;
    }
    _leaving = true;
    _leave_to_menu();
}
