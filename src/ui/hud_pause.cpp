// The pause menu, the in-game settings panel and the ways out of the game.
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/h_slider.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "frontend/save.h"
#include "frontend/settings.h"
#include "ui/hud.h"
#include "ui/hud_net.h"
#include "ui/hud_player.h"
#include "ui/hud_tutorial.h"
#include "ui/smelter_leave.h"
#include "ui/touch.h"

using engine::Control;

namespace {
constexpr float PAUSE_W = 420, PAUSE_H = 390, PAUSE_H_TUTORIAL = 480;
constexpr float SETTINGS_W = 440, SETTINGS_H = 430;
constexpr glm::vec4 TAB_DIM{0.55f, 0.62f, 0.78f, 1.0f};
const engine::PanelStyle MENU_STYLE{{0.07f, 0.08f, 0.11f, 0.94f}, {0.38f, 0.44f, 0.58f, 1.0f}, 2.0f};

engine::Button* menu_button(Control* parent, std::string name, std::string text) {
    auto* b = parent->make_child<engine::Button>(std::move(name), std::move(text));
    b->min_size = {0, 40};
    return b;
}

engine::BoxContainer* column_in(Control* panel, float margin) {
    auto* col = panel->make_child<engine::BoxContainer>("Column", true);
    col->set_full_rect();
    col->set_offsets(margin, margin, -margin, -margin);
    col->separation = 10;
    return col;
}

// Whole percent, rounded to the nearest: 1.15 shows 115, not 114.
int percent(double v) { return int(std::lround(v * 100.0)); }

bool drag_applied(std::string_view key) { return key == "render_distance" || key == "btn_scale"; }

// The render distance is stored as a whole number, every other slider as a real.
engine::KeyValue slider_setting(std::string_view key, double v) {
    engine::KeyValue out = v;
    if (key == "render_distance") out = int64_t(std::lround(v));
    return out;
}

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
    process_mode = on ? engine::ProcessMode::ALWAYS : engine::ProcessMode::INHERIT;
    if (!_pause_panel) return;
    if (!on && _gs_panel) _gs_panel->visible = false;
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

// ---------------------------------------------------------------- settings panel

void HUD::_build_settings() {
    _gs_panel = _root->make_child<engine::Panel>("SettingsPanel");
    _gs_panel->style = MENU_STYLE;
    _gs_panel->set_around({0.5f, 0.5f}, {-SETTINGS_W / 2, -SETTINGS_H / 2}, {SETTINGS_W / 2, SETTINGS_H / 2});
    _gs_panel->visible = false;
    engine::BoxContainer* col = column_in(_gs_panel, 18);
    auto* tabs = col->make_child<engine::BoxContainer>("Tabs", false);
    tabs->separation = 6;
    auto* pages = col->make_child<Control>("Pages");
    pages->v_flags = engine::SIZE_FILL | engine::SIZE_EXPAND;
    pages->mouse_filter = engine::MouseFilter::IGNORE;
    const std::pair<const char*, const char*> TABS[] = {{"audio", "Звук"}, {"video", "Графика"}, {"control", "Управление"}};
    for (const auto& [key, text] : TABS) {
        auto* b = tabs->make_child<engine::Button>(std::string("Tab_") + key, text);
        b->h_flags = engine::SIZE_FILL | engine::SIZE_EXPAND;
        b->min_size = {0, 36};
        b->font_size = 16;
        b->pressed.connect(alive_token(), [this, k = std::string(key)] { settings_tab(k); });
        _gs_tabs.emplace_back(key, b);
        auto* page = pages->make_child<engine::BoxContainer>(std::string("Page_") + key, true);
        page->set_full_rect();
        page->set_offsets(0, 10, 0, 0);
        page->separation = 8;
        _gs_pages.emplace_back(key, page);
    }
    auto* touch = parent() ? dynamic_cast<Touch*>(parent()->find_child("Touch")) : nullptr;
    // The touch layer enters after the HUD: ask it what it will decide.
    const bool touch_rows = (touch && touch->will_be_active()) || (settings && settings->is_mobile());
    _gs_page = _gs_pages[0].second;
    _gs_slider("Общая громкость", "master_volume", 0, 1, 0.05);
    _gs_slider("Громкость музыки", "music_volume", 0, 1, 0.05);
    _gs_slider("Громкость микрофона", "mic_gain", 1, 8, 0.5);
    _gs_slider("Громкость голосов", "voice_volume", 0.2, 3, 0.1);
    _gs_page = _gs_pages[1].second;
    _gs_slider("Дальность прорисовки", "render_distance", 2, 14, 1);
    _gs_slider("Масштаб картинки", "render_scale", 0.25, 1, 0.05);
    _gs_slider("Яркость", "brightness", 0.6, 1.6, 0.05);
    _gs_check("Облака", "clouds");
    _gs_check("Тени", "shadows");
    _gs_check("Показывать FPS", "show_fps");
    _gs_page = _gs_pages[2].second;
    if (touch_rows) {
        _gs_check("Кнопки движения", "move_buttons");
        _gs_slider("Размер кнопок", "btn_scale", 0.6, 1.6, 0.05);
        _gs_slider("Прозрачность кнопок действий", "btn_alpha", 0.1, 1, 0.05);
        _gs_slider("Прозрачность кнопок движения", "dpad_alpha", 0.1, 1, 0.05);
    }
    _gs_slider("Чувствительность обзора", "look_sens", 0.3, 3, 0.05);
    menu_button(col, "Back", "Назад")->pressed.connect(alive_token(), [this] { show_game_settings(false); });
    settings_tab("video");
}

engine::HSlider* HUD::gs_slider(std::string_view key) const {
    for (const auto& [k, c] : _gs_rows)
        if (k == key) return dynamic_cast<engine::HSlider*>(c);
    return nullptr;
}

engine::CheckBox* HUD::gs_check(std::string_view key) const {
    for (const auto& [k, c] : _gs_rows)
        if (k == key) return dynamic_cast<engine::CheckBox*>(c);
    return nullptr;
}

engine::Label* HUD::gs_label(std::string_view key) const {
    for (const auto& [k, l] : _gs_labels)
        if (k == key) return l;
    return nullptr;
}

void HUD::_gs_slider_label(std::string_view key) {
    engine::Label* label = gs_label(key);
    engine::HSlider* s = gs_slider(key);
    if (!label || !s) return;
    std::string name;
    for (const auto& [k, n] : _gs_names)
        if (k == key) name = n;
    if (key == "render_distance") label->set_text(engine::strf("%s: %d", name.c_str(), int(std::lround(s->value()))));
    else if (key == "mic_gain") label->set_text(engine::strf("%s: ×%.1f", name.c_str(), s->value()));
    else label->set_text(engine::strf("%s: %d%%", name.c_str(), percent(s->value())));
}

Control* HUD::_gs_slider(std::string_view label_text, std::string_view key, double lo, double hi, double step) {
    auto* row = _gs_page->make_child<engine::BoxContainer>("Row", true);
    row->separation = 2;
    auto* label = row->make_child<engine::Label>("Label");
    label->font_size = 15;
    _gs_names.emplace_back(std::string(key), std::string(label_text));
    auto* s = row->make_child<engine::HSlider>("Slider");
    s->min_value = lo;
    s->max_value = hi;
    s->step = step;
    // Set before anything listens: building applies nothing.
    s->set_value(settings ? settings->get_real(key, lo) : lo);
    _gs_rows.emplace_back(std::string(key), s);
    _gs_labels.emplace_back(std::string(key), label);
    _gs_slider_label(key);
    const std::string k(key);
    s->value_changed.connect(alive_token(), [this, k, s](double v) {
        _gs_slider_label(k);
        // These two are costly to apply (chunk plans, a rebuild of the controls):
        // while dragging, only the label follows.
        if (drag_applied(k) && s->dragging()) return;
        apply_setting(k, slider_setting(k, v));
    });
    s->drag_ended.connect(alive_token(), [this, k, s](bool changed) {
        if (!changed || !drag_applied(k)) return;
        apply_setting(k, slider_setting(k, s->value()));
    });
    return row;
}

Control* HUD::_gs_check(std::string_view label_text, std::string_view key) {
    auto* c = _gs_page->make_child<engine::CheckBox>("Check", std::string(label_text));
    c->font_size = 15;
    c->set_checked(settings ? settings->get_bool(key, true) : true);
    _gs_rows.emplace_back(std::string(key), c);
    c->toggled.connect(alive_token(), [this, k = std::string(key)](bool on) { apply_setting(k, engine::KeyValue(on)); });
    return c;
}

void HUD::settings_tab(std::string_view which) {
    _gs_chosen = std::string(which);
    for (const auto& [k, page] : _gs_pages) page->visible = k == which;
    for (const auto& [k, b] : _gs_tabs) b->set_tint(k == which ? glm::vec4(1.0f) : TAB_DIM);
}

void HUD::show_game_settings(bool on) {
    if (!_gs_panel) return;
    _gs_panel->visible = on;
    _pause_panel->visible = pause_open && !on;
    if (on) settings_tab(_gs_chosen);
}

void HUD::apply_setting(std::string_view key, const engine::KeyValue& value) {
    if (settings) {
        settings->set_v(key, value);
        settings->save_all();
    }
    if (key == "show_fps" && _fps_label) {
        _fps_label->visible = std::holds_alternative<bool>(value) && std::get<bool>(value);
        _fps_left = 0.0;
    }
    if (HudPlayer* h = hero()) h->apply_live_setting(key);
}
