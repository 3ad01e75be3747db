// The menu's offline screens: saved worlds (load, delete after a
// confirmation) and new world (name, hero, hero name, start, tutorial).
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/confirm_dialog.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/scroll_container.h"
#include "frontend/menu.h"
#include "frontend/menu_actions.h"
#include "frontend/save.h"
#include "frontend/settings.h"
#include "frontend/skin_picker.h"
#include "frontend/skins.h"

using engine::Control;

namespace {
// Both greens are used only by the tutorial button, and only while the tutorial has not been
// completed.
constexpr glm::vec4 GREEN_FILL{0.16f, 0.42f, 0.22f, 0.97f};
constexpr glm::vec4 GREEN_BORDER{0.45f, 0.85f, 0.50f, 1.0f};

// Strips spaces, tabs and line breaks at both ends. For "  Ann " the first kept index is 2 and the
// last is 4, so the length is 4 - 2 + 1 = 3. Blank text must return early, because substr throws
// when it is given npos as a start.
std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}
}  // namespace

// ---------------------------------------------------------------- saved worlds

void Menu::_build_worlds() {
    engine::BoxContainer* col = _make_screen(MenuScreen::WORLDS, SCREEN_TOP);
    col->set_name("Worlds");
    _add_heading(col, "Сохранённые миры");
    auto* scroll = col->make_child<engine::ScrollContainer>("List");
    scroll->min_size = {COLUMN_W, 230};
    auto* list = scroll->make_child<engine::BoxContainer>("Rows", true);
    list->separation = 6;
    // Kept for refresh_worlds, which empties this box. The heading and "Назад" sit outside it and
    // survive every rebuild.
    _world_list = list;
    add_button(col, "Back", "Назад")->pressed.connect(alive_token(), [this] { show_screen(MenuScreen::MAIN); });
}

// Rebuilds the list from scratch: all old rows go, then one row per save is made. Nothing happens
// before _build_worlds has created the box.
void Menu::refresh_worlds() {
    if (!_world_list) return;
    while (_world_list->child_count() > 0) _world_list->remove_child(_world_list->child(0));
    // A missing save store counts as an empty list, so the player sees the "no worlds" label.
    const std::vector<SaveMeta> rows = _links.save ? _links.save->list_saves() : std::vector<SaveMeta>{};
    if (rows.empty()) {
        auto* none = _world_list->make_child<engine::Label>("Empty", "Пока ни одного мира");
        none->color = {1, 1, 1, 0.5f};
        none->h_align = engine::HAlign::CENTER;
        none->mouse_filter = engine::MouseFilter::IGNORE;
        return;
    }
    for (const SaveMeta& m : rows) {
        auto* row = _world_list->make_child<engine::BoxContainer>("Row", false);
        row->separation = 8;
        auto* open = row->make_child<engine::Button>("Open", MenuActions::slot_label(m));
        open->min_size = {290, 48};
        open->font_size = 15;
        // The handlers run long after `rows` is gone, so each one captures its own copies of the
        // slot and the name.
        const std::string slot = m.slot, name = m.name;
        open->pressed.connect(alive_token(), [this, slot, name] { load_world(slot, name); });
        auto* del = row->make_child<engine::Button>("Delete", "✕");
        del->min_size = {48, 48};
        del->tooltip = "Удалить мир";
        del->pressed.connect(alive_token(), [this, slot, name] { confirm_delete(slot, name); });
    }
}

// Needs both the settings and the save store, and does nothing without them. MenuActions handles
// the slot before open_game is called, so the game scene opens after the load request, not before
// it.
void Menu::load_world(const std::string& slot, const std::string& name) {
    if (!_links.settings || !_links.save) return;
    MenuActions(*_links.settings, *_links.save).load_world(slot, name);
    if (_links.open_game) _links.open_game();
}

engine::Control* Menu::delete_dialog() const {
    return static_cast<engine::Control*>(_dialog.get());
}

// Only asks; the slot is deleted in the handler of `confirmed`. While delete_dialog() still
// returns a dialog, another request is ignored, so two questions cannot stack up.
void Menu::confirm_delete(const std::string& slot, const std::string& name) {
    if (delete_dialog()) return;
    auto dialog = std::make_unique<engine::ConfirmDialog>(
        "Удалить мир?", "Удалить мир «" + name + "»?\nВернуть его будет нельзя.", "Удалить", "Отмена");
    // The slot is captured by value because refresh_worlds removes the row whose button handler
    // holds the original string. The delete comes before the refresh so that the new list is read
    // without that world.
    dialog->confirmed.connect(alive_token(), [this, slot] {
        if (_links.save) _links.save->delete_slot(slot);
        refresh_worlds();
    });
    _dialog = _root->add_child(std::move(dialog));
}

// ---------------------------------------------------------------- new world

void Menu::_build_new_world() {
    engine::BoxContainer* col = _make_screen(MenuScreen::NEW_WORLD, NEW_WORLD_TOP);
    col->set_name("NewWorld");
    _add_heading(col, "Название мира");
    _world_name = col->make_child<engine::LineEdit>("WorldName");
    _world_name->placeholder = "Терра-1";
    _world_name->max_length = 28;
    _world_name->min_size = {COLUMN_W, 40};
    _world_name->font_size = 18;
    // Enter only lets the field go.
    _world_name->text_submitted.connect(alive_token(), [this](const std::string&) { release_focus(); });

    auto* row = col->make_child<engine::BoxContainer>("Hero", false);
    row->separation = 8;
    _hero_btn = row->make_child<engine::Button>("HeroButton");
    _hero_btn->min_size = {170, BUTTON_H};
    _hero_btn->font_size = 16;
    _hero_btn->pressed.connect(alive_token(), [this] { open_picker(); });
    _hero_name = row->make_child<engine::LineEdit>("HeroName");
    _hero_name->placeholder = "Имя героя";
    _hero_name->max_length = 18;
    // No minimum width: the expand flag below lets the field take what the 170 px hero button
    // leaves of the row.
    _hero_name->min_size = {0, BUTTON_H};
    _hero_name->h_flags = engine::SIZE_FILL | engine::SIZE_EXPAND;
    _hero_name->text_submitted.connect(alive_token(), [this](const std::string&) { release_focus(); });

    add_button(col, "Start", "Начать")->pressed.connect(alive_token(), [this] { start_single(); });

    // Asked once, while the screen is built; the caption and the green style chosen here are not
    // updated by the other methods of this screen.
    const bool graduated = _links.graduated && _links.graduated();
    auto* tut = add_button(col, "Tutorial", graduated ? "🎖 Выпускник · Обучение" : "▶  Обучение");
    if (!graduated) {
        tut->font_size = 20;
        tut->normal = {GREEN_FILL, GREEN_BORDER, 2.0f};
        tut->hover_style = {GREEN_FILL * 1.15f, GREEN_BORDER, 2.0f};
    }
    tut->pressed.connect(alive_token(), [this] {
        if (_links.start_tutorial) _links.start_tutorial();
    });
    add_button(col, "Back", "Назад")->pressed.connect(alive_token(), [this] { show_screen(MenuScreen::MAIN); });
}

// Shows the screen first and then fills it, so without settings or a save store it still opens,
// with its fields left as they were. The world name is replaced on every entry, while a hero name
// already typed is kept.
void Menu::enter_new_world() {
    show_screen(MenuScreen::NEW_WORLD);
    if (!_links.settings || !_links.save) return;
    MenuActions actions(*_links.settings, *_links.save);
    _world_name->set_text(actions.default_world_name());
    // Must be set before _refresh_hero_button, which builds the caption from _hero_code.
    _hero_code = actions.hero_code_from_settings();
    _refresh_hero_button();
    // A name typed earlier in this menu's life stays.
    if (trimmed(_hero_name->text()).empty()) _hero_name->set_text(_links.settings->get_text("hero_name", ""));
    if (!_links.settings->is_mobile()) grab_focus(_world_name);
}

void Menu::_follow_hero_title(int code) {
    // A name the player typed stays; a hero's title standing in for a name
    // (the default a world started with) follows the hero now chosen.
    if (!_hero_name) return;
    // Compared without outer spaces, so a title with a stray space after it still counts as a
    // title.
    const std::string name = trimmed(_hero_name->text());
    bool a_title = name.empty();
    // Looks for an exact match with any hero's title, not just the previous hero's. With "Инженер"
    // in the field, choosing another hero replaces it by that hero's title; "Инженер 2" matches
    // nothing and stays. A blank name skips the loop and is filled in as well.
    for (int c = 0; c < Skins::COUNT && !a_title; ++c) a_title = name == Skins::title(c);
    if (a_title) _hero_name->set_text(std::string(Skins::title(code)));
}

void Menu::_refresh_hero_button() {
    if (_hero_btn) _hero_btn->set_text(MenuActions::hero_button_text(_hero_code));
}

// Passes the two fields as typed, untrimmed, with the hero code last set by enter_new_world or the
// picker. As in load_world, the game opens only after MenuActions has done its part.
void Menu::start_single() {
    if (!_links.settings || !_links.save) return;
    MenuActions(*_links.settings, *_links.save).start_single(_world_name->text(), _hero_code, _hero_name->text());
    if (_links.open_game) _links.open_game();
}

// The static_cast holds because open_picker stores a SkinPicker in this handle; anything else put
// there would break it.
SkinPicker* Menu::picker() const {
    return static_cast<SkinPicker*>(_picker.get());
}

// Serves two callers. With `single` the choice becomes _hero_code for the new world; without it
// the start code is -1 and the handler here only brings the menu back, as the online screen reads
// the choice from the "skin" setting. A second call while a picker is open does nothing.
void Menu::open_picker(bool single) {
    if (picker()) return;
    auto p = std::make_unique<SkinPicker>();
    p->single = single;
    p->can_cancel = true;
    p->start_code = single ? _hero_code : -1;
    p->settings = _links.settings;
    // Under the picker the menu shows nothing: its left half is the stage.
    auto hide_menu = [this](bool hidden) {
        // Every control under the root is switched except the picker, which is recognised by its
        // node name. If that name changed, the picker would be hidden along with the menu.
        for (int i = 0; i < _root->child_count(); ++i)
            if (Control* c = engine::as_control(_root->child(i)); c && c->name() != "SkinPicker") c->visible = !hidden;
        // The loop has just made all the children visible, whatever their state before, so the
        // current screen has to be selected again.
        if (!hidden) show_screen(_screen);
    };
    p->chosen.connect(alive_token(), [this, hide_menu, single](int code) {
        if (single) {
            _hero_code = code;
            _refresh_hero_button();
            // Runs only for a new world, so a choice made for online play leaves the hero name
            // field alone.
            _follow_hero_title(code);
        }
        hide_menu(false);
    });
    // hide_menu is a local lambda, so both handlers hold a copy that outlives this call.
    p->cancelled.connect(alive_token(), [hide_menu] { hide_menu(false); });
    // `p` is empty after the move, so its fields and signals have to be set up before this line.
    _picker = _root->add_child(std::move(p));
    hide_menu(true);
}
