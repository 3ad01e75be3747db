// The menu's settings panel (three tabs of sliders and check boxes, the file
// written on every change) and the credits roll.
#include <array>
#include <utility>

#include "engine/audio/audio_device.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/h_slider.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "frontend/menu.h"
#include "frontend/settings.h"

using engine::Control;

namespace {

// Indexed by the SettingsTab value: button k selects SettingsTab(k), so the order must follow the
// enum. The length must also match _tab_buttons and _pages, which share the same index.
constexpr std::array<std::string_view, 3> TAB_NAMES = {"Звук", "Графика", "Управление"};
constexpr glm::vec4 TAB_DIM{0.55f, 0.60f, 0.70f, 1.0f};

// Role and name pairs, rolled in this order; an empty role gives a big name.
constexpr std::pair<std::string_view, std::string_view> CREDITS[] = {
    {"", "Люмиварден"},
    {"Игра и код", "Команда Люмиварден"},
    {"Планеты и блоки", "Отдел генерации миров"},
    {"Звук и музыка", "Синтезатор звуков и нот"},
    {"Существа", "Лаборатория живых систем"},
    {"Интерфейс", "Мастерская меню и панелей"},
    {"Сеть и сервер", "Группа сетевой игры"},
    {"Шрифты", "DejaVu Sans, Symbola"},
    {"Библиотеки", "SDL2, OpenGL, OpenAL Soft, ENet, Bullet, GLM, nlohmann-json, stb, libtheora"},
    {"Отдельное спасибо", "Всем, кто играет"},
    {"", "Спасибо за игру!"},
};

}  // namespace

// Lays out a row of tab buttons, one page per tab and a bottom row. All pages go into the same
// column, and select_tab leaves one of them visible; it is called last because it needs the pages
// and buttons already stored.
void Menu::_build_settings() {
    engine::BoxContainer* col = _make_screen(MenuScreen::SETTINGS, SCREEN_TOP);
    col->set_name("Settings");
    auto* tabs = col->make_child<engine::BoxContainer>("Tabs", false);
    tabs->separation = 6;
    for (size_t k = 0; k < TAB_NAMES.size(); ++k) {
        auto* b = tabs->make_child<engine::Button>("Tab", std::string(TAB_NAMES[k]));
        b->min_size = {0, 40};
        // With no minimum width and both flags set, the buttons share the row's width between
        // them.
        b->h_flags = engine::SIZE_FILL | engine::SIZE_EXPAND;
        b->font_size = 16;
        b->pressed.connect(alive_token(), [this, k] { select_tab(SettingsTab(k)); });
        _tab_buttons[k] = b;
    }
    // Touch rows are decided once, here.
    const bool touch = (_links.settings && _links.settings->is_mobile()) || _links.touch_screen;
    for (size_t k = 0; k < _pages.size(); ++k) {
        auto* page = col->make_child<engine::BoxContainer>("Page", true);
        page->separation = 6;
        _pages[k] = page;
        // Without settings both row builders return at once, and the pages stay empty.
        for (const SettingsRow& row : SettingsRows::page(SettingsTab(k), touch)) {
            if (row.check) _settings_check(page, row);
            else _settings_slider(page, row);
        }
    }
    auto* bottom = col->make_child<engine::BoxContainer>("Bottom", false);
    bottom->separation = 10;
    auto* credits = bottom->make_child<engine::Button>("Credits", "Титры");
    auto* back = bottom->make_child<engine::Button>("Back", "Назад");
    for (engine::Button* b : {credits, back}) {
        b->min_size = {0, BUTTON_H};
        b->font_size = BUTTON_FONT;
        b->h_flags = engine::SIZE_FILL | engine::SIZE_EXPAND;
    }
    credits->pressed.connect(alive_token(), [this] { show_screen(MenuScreen::CREDITS); });
    back->pressed.connect(alive_token(), [this] { show_screen(MenuScreen::MAIN); });
    select_tab(SettingsTab::SOUND);
}

// Shows one page and dims the other tabs' buttons. The null tests allow a call before every page
// and button exists.
void Menu::select_tab(SettingsTab tab) {
    _tab = tab;
    for (size_t k = 0; k < _pages.size(); ++k) {
        const bool on = k == size_t(tab);
        if (_pages[k]) _pages[k]->visible = on;
        if (_tab_buttons[k]) _tab_buttons[k]->set_tint(on ? glm::vec4(1.0f) : TAB_DIM);
    }
}

// Adds a label and a slider for one row. The handler is run once by hand before it is connected,
// so the label text, the stored value and the audio buses agree with the slider from the start.
void Menu::_settings_slider(Control* page, const SettingsRow& row) {
    if (!_links.settings) return;
    auto* label = page->make_child<engine::Label>("Label");
    label->font_size = 15;
    label->mouse_filter = engine::MouseFilter::IGNORE;
    auto* slider = page->make_child<engine::HSlider>("Slider");
    // Range and step are set before the value, so that set_value works against this row's limits
    // and not the slider's defaults.
    slider->min_value = row.min;
    slider->max_value = row.max;
    slider->step = row.step;
    slider->min_size = {COLUMN_W, 24};
    const double start = SettingsRows::start_value(row, _links.settings->get_real(row.key, row.min));
    slider->set_value(start);
    _sliders.push_back({row, slider, label});
    // Stored, shown, applied and saved on building and on every change.
    auto changed = [this, row, label](double v) {
        SettingsRows::store(*_links.settings, row, v);
        label->set_text(SettingsRows::label(row, v));
        if (_links.audio) _links.settings->apply_audio(_links.audio->buses());
    };
    // Takes the value back from the slider rather than using start, so what is stored is what the
    // slider holds.
    changed(slider->value());
    slider->value_changed.connect(alive_token(), changed);
}

void Menu::_settings_check(Control* page, const SettingsRow& row) {
    if (!_links.settings) return;
    auto* box = page->make_child<engine::CheckBox>("Check", std::string(row.label));
    box->min_size = {COLUMN_W, 30};
    // A setting that was never written shows as unchecked. Unlike a slider row, building a check
    // box stores nothing.
    box->set_checked(_links.settings->get_bool(row.key, false));
    // An owned copy of the key, because the handler outlives the row reference.
    const std::string key(row.key);
    box->toggled.connect(alive_token(), [this, key](bool on) {
        _links.settings->set_v(key, on);
        _links.settings->save_all();
    });
}

// Searches the rows built by _settings_slider. Check box rows are not in that list, so their keys
// give null, as does an unknown key.
engine::HSlider* Menu::slider_of(std::string_view key) const {
    for (const SliderRow& s : _sliders)
        if (s.row.key == key) return s.slider;
    return nullptr;
}

// Same search and same null result as slider_of; the label is the one whose text the slider's
// handler rewrites.
engine::Label* Menu::slider_label_of(std::string_view key) const {
    for (const SliderRow& s : _sliders)
        if (s.row.key == key) return s.label;
    return nullptr;
}

// ---------------------------------------------------------------- credits

void Menu::_build_credits() {
    engine::BoxContainer* col = _make_screen(MenuScreen::CREDITS, SCREEN_TOP);
    col->set_name("Credits");
    _credits = col->make_child<engine::ScrollContainer>("Roll");
    _credits->min_size = {COLUMN_W, 270};
    _credits->show_bar = false;
    // Any input event on the area is reported to the roll. The lines and gaps inside use PASS so
    // that events over them still reach this area.
    _credits->gui_input.connect(alive_token(), [this](const engine::InputEvent&) { _roll.touched(); });
    auto* content = _credits->make_child<engine::BoxContainer>("Lines", true);
    // All vertical spacing comes from the gap controls below, so the box adds none.
    content->separation = 0;
    content->mouse_filter = engine::MouseFilter::PASS;
    auto gap = [content](float px) {
        auto* g = content->make_child<Control>("Gap");
        g->min_size = {0, px};
        g->mouse_filter = engine::MouseFilter::PASS;
    };
    // The area is 270 px high, so a 250 px gap before the first name and another after the last
    // let the roll begin and end almost empty.
    gap(250);
    for (const auto& [role, name] : CREDITS) {
        if (!role.empty()) {
            auto* r = content->make_child<engine::Label>("Role", std::string(role));
            r->font_size = 13;
            r->color = {0.6f, 0.8f, 1.0f, 0.75f};
            r->h_align = engine::HAlign::CENTER;
            r->mouse_filter = engine::MouseFilter::PASS;
        }
        auto* n = content->make_child<engine::Label>("Name", std::string(name));
        // An entry without a role stands alone as a title, hence 26 instead of 20.
        n->font_size = role.empty() ? 26 : 20;
        n->autowrap = true;
        n->h_align = engine::HAlign::CENTER;
        n->mouse_filter = engine::MouseFilter::PASS;
        gap(22);
    }
    gap(250);
    // Returns to the settings, where the credits were opened, and not to the main screen.
    add_button(col, "Back", "Назад")->pressed.connect(alive_token(), [this] { show_screen(MenuScreen::SETTINGS); });
}

// Run by _process only while the credits screen shows. The step is given the present scroll
// position, so it works from where the area really is, including after the player moved it. With
// no scroll range there is nothing to roll, and the roll's state is not advanced.
void Menu::_credits_frame(double dt) {
    if (!_credits) return;
    const double range = _credits->max_scroll();
    if (range <= 0.0) return;
    _credits->set_scroll(float(_roll.step(dt, range, _credits->scroll())));
}
