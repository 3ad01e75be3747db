// What the pause menu (pause_menu.h) does: resume, the tutorial's commands,
// the save and the ways out of the game.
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

// ---------------------------------------------------------------- pause menu

void HUD::_build_pause() {
    PauseMenu::Actions actions;
    actions.resume = [this] { _pause_resume(); };
    actions.tutorial = [this](std::string_view what) { _pause_tutorial(what); };
    actions.save = [this] { _pause_save(); };
    actions.settings = [this] { show_game_settings(true); };
    actions.exit = [this] { _pause_exit(); };
    _pause_menu.build(_root, std::move(actions));
}

void HUD::toggle_pause(bool on) {
    pause_open = on;
    if (on && tree()) _pause_opened_frame = tree()->frame_index();
    // The tree may be paused under the menu: the HUD keeps running and taking input.
    set_process_mode(on ? engine::ProcessMode::ALWAYS : engine::ProcessMode::INHERIT);
    if (!_pause_menu.built()) return;
    if (!on && _settings_panel.panel()) _settings_panel.panel()->visible = false;
    HudTutorial* tut = _tutorial();
    if (auto* layer = tut ? dynamic_cast<engine::CanvasLayer*>(tut->overlay()) : nullptr) layer->visible = !on;
    PauseMenu::Look look;
    look.online = _online();
    look.tutorial = tut != nullptr;
    if (on && !look.online)
        look.note = tut ? tut->pause_note() : "Мир: " + (save ? save->current_name : std::string());
    _pause_menu.show(on, look);
}

void HUD::_pause_resume() {
    if (HudPlayer* h = hero()) h->toggle_pause_menu(false);
}

void HUD::_pause_tutorial(std::string_view what) {
    HudTutorial* tut = _tutorial();
    if (what == "restart_all" && _pause_menu.arm_restart()) return;
    _pause_resume();
    if (tut) tut->run_command(what);
}

void HUD::_pause_save() {
    HudPlayer* h = hero();
    if (!h) return;
    const bool ok = h->save_game();
    const std::string name = save ? save->current_name : std::string();
    _pause_menu.say(ok ? "Сохранено: " + name : std::string("Не удалось сохранить"));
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
    if (!h->save_game() && _pause_menu.first_exit_failure()) {
        _pause_menu.say("Не удалось сохранить");
        return;
    }
    _leaving = true;
    _leave_to_menu();
}
