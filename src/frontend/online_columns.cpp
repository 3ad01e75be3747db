/*
 * Fills the menu's online and recovery columns with controls and ties them to an OnlineFlow.
 * Presses and submitted text go into the flow, which changes its texts and its current screen;
 * sync then copies those to the controls and asks the menu to switch screens when needed. That
 * copy runs every frame after the flow's timer, and also right after either screen is entered.
 * build has to run first, since the control pointers are null until then. _shown remembers the
 * last screen passed on to the menu, so that a switch is requested only on a change.
 */
#include "frontend/online_columns.h"

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "frontend/menu.h"
#include "frontend/settings.h"

namespace {

constexpr glm::vec4 AMBER{1.0f, 0.78f, 0.3f, 1.0f};
constexpr glm::vec4 DIM{0.7f, 0.74f, 0.82f, 1.0f};

engine::Label* label(engine::Control* parent, const std::string& name, const std::string& text, float size,
                     glm::vec4 colour = glm::vec4(1.0f)) {
    auto* l = parent->make_child<engine::Label>(name, text);
    l->font_size = size;
    l->color = colour;
    l->h_align = engine::HAlign::CENTER;
    return l;
}

}  // namespace

void OnlineColumns::build(Menu& menu, engine::BoxContainer& online, engine::BoxContainer& recovery) {
    _menu = &menu;
    // Looks up enter_game when the flow calls it, so the owner may set or replace the callback
    // after build.
    _flow.enter_game = [this] {
        if (enter_game) enter_game();
    };
    // The menu's own heading and "Назад" stay; ours go in before "Назад".
    auto put_before_back = [](engine::BoxContainer& col, engine::Control* c) {
        // The position of "Back" is read anew for each control, which keeps the order of the list.
        // From [Heading, Back, A, B], A moves to 1 and B then to 2, giving [Heading, A, B, Back].
        // Without a "Back" the controls stay where they were appended.
        if (engine::Node* back = col.find_child("Back")) col.move_child(c, back->index_in_parent());
    };
    // A column that already has children is taken to have the menu's heading, so none is added.
    if (online.child_count() == 0) label(&online, "Heading", "Сетевая игра", 30.0f);
    if (recovery.child_count() == 0) label(&recovery, "Heading", "Код восстановления", 30.0f);
    auto* name_label = label(&online, "NameLabel", "Ваше имя", 16.0f, DIM);
    _nick = online.make_child<engine::LineEdit>("Nick");
    _nick->min_size = {0, 36};
    _nick->set_text(_settings.get_text("nick", OnlineFlow::DEFAULT_NICK));
    _status = label(&online, "Status", "", 16.0f, AMBER);
    _status->autowrap = true;
    _play = menu.add_button(&online, "Play", "Играть");
    _play->pressed.connect(alive_token(), [this] { connect(); });
    _nick->text_submitted.connect(alive_token(), [this](const std::string&) { connect(); });
    _hero = menu.add_button(&online, "Hero", _flow.hero_text());
    _hero->pressed.connect(alive_token(), [this] {
        if (_menu) _menu->open_picker(false);  // the picker keeps the choice in "skin"
    });
    auto* code_btn = menu.add_button(&online, "Code", "Код восстановления");
    code_btn->pressed.connect(alive_token(), [this] { show_recovery(); });
    for (engine::Control* c : std::initializer_list<engine::Control*>{name_label, _nick, _status, _play, _hero, code_btn})
        put_before_back(online, c);

    auto* about = label(&recovery, "About",
                        "Ваши постройки, сейф и участки держатся на этом коде. Снесёте игру - вернуть их можно будет "
                        "только им. Перепишите его и храните отдельно.",
                        14.0f, DIM);
    about->autowrap = true;
    _code = label(&recovery, "OwnCode", "", 17.0f);
    _code->autowrap = true;
    auto* copy = menu.add_button(&recovery, "Copy", "Скопировать");
    copy->pressed.connect(alive_token(), [this] {
        const std::string code = _flow.copy_code();
        // With no code yet the clipboard keeps what it had.
        if (!code.empty() && copy_to_clipboard) copy_to_clipboard(code);
    });
    auto* enter = label(&recovery, "EnterLabel", "Ввести код с другого устройства", 16.0f, DIM);
    _code_field = recovery.make_child<engine::LineEdit>("CodeField");
    _code_field->min_size = {0, 36};
    _code_field->placeholder = "12345-abcd-ef01-2345-6789…";
    _note = label(&recovery, "Note", "", 15.0f, AMBER);
    _note->autowrap = true;
    auto* apply = menu.add_button(&recovery, "Apply", "Применить");
    apply->pressed.connect(alive_token(), [this] { _flow.apply_code(_code_field->text()); });
    for (engine::Control* c : std::initializer_list<engine::Control*>{about, _code, copy, enter, _code_field, _note, apply})
        put_before_back(recovery, c);
}

std::string OnlineColumns::_nick_text() const { return _nick->text(); }

void OnlineColumns::show_online() {
    _flow.screen = OnlineFlow::Screen::ONLINE;
    // Set together with the flow's screen so that sync sees no change and does not ask the menu to
    // show a screen it is already entering.
    _shown = OnlineFlow::Screen::ONLINE;
    _flow.status.clear();
    if (_settings.get_int("skin", -1) < 0 && _menu) _menu->open_picker(false);
    sync();
}

// show_code moves the flow to RECOVERY but leaves _shown alone; that difference is what makes sync
// switch the menu.
void OnlineColumns::show_recovery() {
    _flow.show_code();
    if (_code_field) _code_field->set_text("");
    sync();
}

void OnlineColumns::sync() {
    // _play stands for all the controls: build creates them together, and _process may run before
    // it.
    if (!_play) return;
    // GAME is noted in _shown but switches no menu screen; the flow's enter_game callback takes
    // over there.
    if (_flow.screen != _shown && _menu) {
        _shown = _flow.screen;
        if (_shown == OnlineFlow::Screen::RECOVERY) _menu->show_screen(MenuScreen::RECOVERY);
        if (_shown == OnlineFlow::Screen::ONLINE) _menu->show_screen(MenuScreen::ONLINE);
    }
    // Without this reset, flow and _shown would both stay at RECOVERY, and the next show_recovery
    // would look like no change and open nothing. It has to follow the switch above: run first, it
    // would take a fresh request for the recovery screen as a "Назад" and cancel it.
    if (_menu && _menu->screen() == MenuScreen::ONLINE && _flow.screen == OnlineFlow::Screen::RECOVERY) {
        // The menu's "Назад" of the recovery screen led back here.
        _flow.screen = _shown = OnlineFlow::Screen::ONLINE;
    }
    _status->set_text(_flow.status);
    _play->set_disabled(_flow.pending());
    _hero->set_text(_flow.hero_text());
    _code->set_text(_flow.code_line);
    _note->set_text(_flow.note);
}

void OnlineColumns::_process(double delta) {
    // The timer goes first so that a timeout shows its text and frees the button in the same
    // frame.
    _flow.tick(delta);
    sync();
}
