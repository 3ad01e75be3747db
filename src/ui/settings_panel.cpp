// The in-game settings panel: three tabs of sliders and check boxes, each
// bound to one setting, stored at once and applied live.
#include "ui/settings_panel.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/h_slider.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "frontend/settings.h"
#include "ui/hud.h"
#include "ui/hud_player.h"
#include "ui/menu_look.h"

using engine::Control;

namespace {

constexpr float SETTINGS_W = 440, SETTINGS_H = 430;
// Tint of the tabs that are not chosen; tab() gives the chosen one plain white.
constexpr glm::vec4 TAB_DIM{0.55f, 0.62f, 0.78f, 1.0f};

// Whole percent, rounded to the nearest: 1.15 shows 115, not 114.
int percent(double v) { return int(std::lround(v * 100.0)); }

// These settings wait for the end of a drag before they are stored and applied; a change made
// without dragging still goes through at once.
bool drag_applied(std::string_view key) { return key == "render_distance" || key == "btn_scale"; }

// The render distance is stored as a whole number, every other slider as a real.
engine::KeyValue slider_setting(std::string_view key, double v) {
    // KeyValue is a variant, so the type assigned here decides which kind is stored. Rounding
    // comes before the cast because a cast alone would cut 7.9 down to 7.
    engine::KeyValue out = v;
    if (key == "render_distance") out = int64_t(std::lround(v));
    return out;
}

}  // namespace

SettingsPanel::SettingsPanel(HUD& hud) : _hud(hud) {}

// Meant to run once: the tab, page and row lists are only added to, so a second call would leave
// duplicate keys and the lookups would keep finding the first set. The row helpers add to
// whichever page _gs_page points at, so it has to be set before each group of rows.
void SettingsPanel::build(engine::Control* root, bool touch_rows) {
    _gs_panel = root->make_child<engine::Panel>("SettingsPanel");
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
        b->pressed.connect(_hud.alive_token(), [this, k = std::string(key)] { tab(k); });
        _gs_tabs.emplace_back(key, b);
        auto* page = pages->make_child<engine::BoxContainer>(std::string("Page_") + key, true);
        // All three pages fill the same area and differ only in visibility, which tab() controls.
        page->set_full_rect();
        page->set_offsets(0, 10, 0, 0);
        page->separation = 8;
        _gs_pages.emplace_back(key, page);
    }
    // The indexes 0, 1 and 2 follow the order of TABS, so reordering the tabs means changing these
    // too.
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
    // Without touch rows these four keys have no control, and slider() or check() answers null for
    // them.
    if (touch_rows) {
        _gs_check("Кнопки движения", "move_buttons");
        _gs_slider("Размер кнопок", "btn_scale", 0.6, 1.6, 0.05);
        _gs_slider("Прозрачность кнопок действий", "btn_alpha", 0.1, 1, 0.05);
        _gs_slider("Прозрачность кнопок движения", "dpad_alpha", 0.1, 1, 0.05);
    }
    _gs_slider("Чувствительность обзора", "look_sens", 0.3, 3, 0.05);
    menu_button(col, "Back", "Назад")->pressed.connect(_hud.alive_token(), [this] { _hud.show_game_settings(false); });
    // Comes last because it walks the finished lists of tabs and pages; until then no page has
    // been hidden.
    tab("video");
}

// Rows of both kinds share one list, so the cast is what turns a check box's key into null here.
engine::HSlider* SettingsPanel::slider(std::string_view key) const {
    for (const auto& [k, c] : _gs_rows)
        if (k == key) return dynamic_cast<engine::HSlider*>(c);
    return nullptr;
}

engine::CheckBox* SettingsPanel::check(std::string_view key) const {
    for (const auto& [k, c] : _gs_rows)
        if (k == key) return dynamic_cast<engine::CheckBox*>(c);
    return nullptr;
}

engine::Label* SettingsPanel::label(std::string_view key) const {
    for (const auto& [k, l] : _gs_labels)
        if (k == key) return l;
    return nullptr;
}

// Rebuilds the whole caption from the stored name and the slider's current value. It returns
// quietly unless both the slider and its label are already registered under the key.
void SettingsPanel::_gs_slider_label(std::string_view key) {
    engine::Label* caption = label(key);
    engine::HSlider* s = slider(key);
    if (!caption || !s) return;
    std::string name;
    for (const auto& [k, n] : _gs_names)
        if (k == key) name = n;
    // Three formats: a render distance of 8 shows as "8", a microphone gain of 2.5 as "×2.5", and
    // the rest as percent, so 0.85 becomes "85%".
    if (key == "render_distance") caption->set_text(engine::strf("%s: %d", name.c_str(), int(std::lround(s->value()))));
    else if (key == "mic_gain") caption->set_text(engine::strf("%s: ×%.1f", name.c_str(), s->value()));
    else caption->set_text(engine::strf("%s: %d%%", name.c_str(), percent(s->value())));
}

// Without settings the slider starts at its lower bound, which is also the fallback passed for the
// key.
Control* SettingsPanel::_gs_slider(std::string_view label_text, std::string_view key, double lo, double hi,
                                  double step) {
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
    s->set_value(_hud.settings ? _hud.settings->get_real(key, lo) : lo);
    // Both entries, and the name added above, must be in place before _gs_slider_label() runs,
    // since it finds them by key.
    _gs_rows.emplace_back(std::string(key), s);
    _gs_labels.emplace_back(std::string(key), label);
    _gs_slider_label(key);
    // The handlers outlive this call, so they capture an owned string rather than the view.
    const std::string k(key);
    s->value_changed.connect(_hud.alive_token(), [this, k, s](double v) {
        _gs_slider_label(k);
        // These two are costly to apply (chunk plans, a rebuild of the controls):
        // while dragging, only the label follows.
        if (drag_applied(k) && s->dragging()) return;
        apply(k, slider_setting(k, v));
    });
    // The other half of the deferred case: once the drag ends, the final value is applied a single
    // time. Other keys were already applied by value_changed during the drag, so they are skipped
    // here.
    s->drag_ended.connect(_hud.alive_token(), [this, k, s](bool changed) {
        if (!changed || !drag_applied(k)) return;
        apply(k, slider_setting(k, s->value()));
    });
    return row;
}

Control* SettingsPanel::_gs_check(std::string_view label_text, std::string_view key) {
    auto* c = _gs_page->make_child<engine::CheckBox>("Check", std::string(label_text));
    c->font_size = 15;
    // The box starts checked when there are no settings to read.
    c->set_checked(_hud.settings ? _hud.settings->get_bool(key, true) : true);
    _gs_rows.emplace_back(std::string(key), c);
    c->toggled.connect(_hud.alive_token(), [this, k = std::string(key)](bool on) { apply(k, engine::KeyValue(on)); });
    return c;
}

// A name that matches no page hides them all and dims every tab. The choice is remembered even
// while the panel is hidden, so show() can return to it.
void SettingsPanel::tab(std::string_view which) {
    _gs_chosen = std::string(which);
    for (const auto& [k, page] : _gs_pages) page->visible = k == which;
    for (const auto& [k, b] : _gs_tabs) b->set_tint(k == which ? glm::vec4(1.0f) : TAB_DIM);
}

// Does nothing before build() has made the panel.
void SettingsPanel::show(bool on) {
    if (!_gs_panel) return;
    _gs_panel->visible = on;
    if (on) tab(_gs_chosen);
}

// The order matters: the hero is handed only the key, so the new value has to be in the settings
// before that call. Without settings nothing is stored, but the frame counter and the hero are
// still told.
void SettingsPanel::apply(std::string_view key, const engine::KeyValue& value) {
    if (_hud.settings) {
        _hud.settings->set_v(key, value);
        _hud.settings->save_all();
    }
    // The type is checked first because std::get throws on a mismatch; a value that is not a bool
    // counts as off.
    if (key == "show_fps") _hud.show_fps(std::holds_alternative<bool>(value) && std::get<bool>(value));
    if (HudPlayer* h = _hud.hero()) h->apply_live_setting(key);
}
