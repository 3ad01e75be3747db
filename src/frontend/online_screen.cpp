/*
 * Draws online play and the recovery code as two columns on one backdrop and shows one of them at
 * a time. Button presses call the OnlineFlow, and sync copies the flow's texts, pending state and
 * current screen back to the controls each frame. Data thus moves one way: a text set directly on
 * the status, code or note label lasts only until the next sync. Leaving, starting the game,
 * picking a hero and the clipboard go through callbacks the owner sets, and each is checked before
 * it is called.
 */
#include "frontend/online_screen.h"

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "frontend/settings.h"

namespace {

constexpr glm::vec4 AMBER{1.0f, 0.78f, 0.3f, 1.0f};
constexpr glm::vec4 DIM{0.7f, 0.74f, 0.82f, 1.0f};
constexpr glm::vec4 BACKDROP{0.06f, 0.08f, 0.12f, 1.0f};

engine::BoxContainer* column(engine::Control* parent, const std::string& name) {
    auto* col = parent->make_child<engine::BoxContainer>(name, true);
    // Placed around the parent's centre: from -180 to 180 across, as COLUMN_W is 360, and from
    // -250 to 250 down, which makes 500 px.
    col->set_around({0.5f, 0.5f}, {-OnlineScreen::COLUMN_W / 2, -250.0f}, {OnlineScreen::COLUMN_W / 2, 250.0f});
    col->separation = 10.0f;
    return col;
}

engine::Label* label(engine::Control* parent, const std::string& name, const std::string& text, float size,
                     glm::vec4 colour = glm::vec4(1.0f)) {
    auto* l = parent->make_child<engine::Label>(name, text);
    l->font_size = size;
    l->color = colour;
    l->h_align = engine::HAlign::CENTER;
    return l;
}

engine::Button* button(engine::Control* parent, const std::string& name, const std::string& text) {
    auto* b = parent->make_child<engine::Button>(name, text);
    b->min_size = {0, 40};
    return b;
}

}  // namespace

OnlineScreen::OnlineScreen(Settings& settings, OnlineService* net)
    : engine::UiCanvas("OnlineScreen", 5), _flow(settings, net), _settings(settings) {
    // Reads the screen's own enter_game at the time of the call, since the owner can set it only
    // after construction.
    _flow.enter_game = [this] {
        if (enter_game) enter_game();
    };
    // Comes after _flow and _settings are initialised, as build already asks them for the hero
    // text and the stored nickname.
    build();
}

OnlineScreen* OnlineScreen::open_in(engine::Node& parent, Settings& settings, OnlineService* net, engine::Input* input) {
    auto* s = static_cast<OnlineScreen*>(parent.add_child(std::make_unique<OnlineScreen>(settings, net)));
    s->listen_to(input);
    s->show_online();
    return s;
}

// Drops the old connection before making a new one, so an event is never handled twice after a
// change of input. Null just detaches, and the id 0 then stands for no connection.
void OnlineScreen::listen_to(engine::Input* input) {
    if (_input && _input_connection) _input->event.disconnect(_input_connection);
    _input = input;
    _input_connection =
        input ? input->event.connect(alive_token(), [this](const engine::InputEvent& e) { gui_event(e); }) : 0;
}

void OnlineScreen::build() {
    // A second run would add another full set of controls and leave the pointers on the new ones.
    if (_built) return;
    _built = true;
    auto* root = make_child<engine::ColorRect>("Backdrop", BACKDROP);
    root->set_full_rect();

    _online = column(root, "Online");
    label(_online, "Heading", "Сетевая игра", 30.0f);
    label(_online, "NameLabel", "Ваше имя", 16.0f, DIM);
    _nick = _online->make_child<engine::LineEdit>("Nick");
    _nick->min_size = {0, 36};
    _nick->set_text(_settings.get_text("nick", OnlineFlow::DEFAULT_NICK));
    _status = label(_online, "Status", "", 16.0f, AMBER);
    _status->autowrap = true;
    _play = button(_online, "Play", "Играть");
    // The field is read at the moment of the press, so the flow gets the latest text; Enter in the
    // field takes the same path.
    _play->pressed.connect(alive_token(), [this] { _flow.connect(_nick->text()); });
    _nick->text_submitted.connect(alive_token(), [this](const std::string&) { _flow.connect(_nick->text()); });
    _hero = button(_online, "Hero", _flow.hero_text());
    _hero->pressed.connect(alive_token(), [this] {
        // The callback passed on refreshes the caption once the picker is done, because sync does
        // not update the hero button.
        if (pick_hero) pick_hero([this] { _hero->set_text(_flow.hero_text()); });
    });
    button(_online, "Code", "Код восстановления")->pressed.connect(alive_token(), [this] { show_recovery(); });
    button(_online, "Back", "Назад")->pressed.connect(alive_token(), [this] {
        if (back) back();
    });

    _recovery = column(root, "Recovery");
    label(_recovery, "Heading", "Код восстановления", 30.0f);
    auto* about = label(_recovery, "About",
                        "Ваши постройки, сейф и участки держатся на этом коде. Снесёте игру - вернуть их можно будет "
                        "только им. Перепишите его и храните отдельно.",
                        14.0f, DIM);
    about->autowrap = true;
    _code = label(_recovery, "OwnCode", "", 17.0f);
    _code->autowrap = true;
    button(_recovery, "Copy", "Скопировать")->pressed.connect(alive_token(), [this] {
        const std::string code = _flow.copy_code();
        if (!code.empty() && copy_to_clipboard) copy_to_clipboard(code);
    });
    label(_recovery, "EnterLabel", "Ввести код с другого устройства", 16.0f, DIM);
    _code_field = _recovery->make_child<engine::LineEdit>("CodeField");
    _code_field->min_size = {0, 36};
    _code_field->placeholder = "12345-abcd-ef01-2345-6789…";
    _note = label(_recovery, "Note", "", 15.0f, AMBER);
    _note->autowrap = true;
    button(_recovery, "Apply", "Применить")->pressed.connect(alive_token(), [this] { _flow.apply_code(_code_field->text()); });
    // Returns to the online column inside this screen, unlike the other "Назад", which leaves
    // through the owner's callback.
    button(_recovery, "Back", "Назад")->pressed.connect(alive_token(), [this] { show_online(); });
    _recovery->set_visible(false);
}

bool OnlineScreen::showing_recovery() const { return _recovery && _recovery->visible; }

// Clears the old status but does not end an attempt in progress: the flow stays pending, and sync
// keeps the play button disabled until an answer or the timeout.
void OnlineScreen::show_online() {
    _flow.screen = OnlineFlow::Screen::ONLINE;
    _flow.status.clear();
    _online->set_visible(true);
    _recovery->set_visible(false);
    _hero->set_text(_flow.hero_text());
    // A missing or negative "skin" means no hero was chosen. The picker is requested only if the
    // owner has set pick_hero.
    if (_settings.get_int("skin", -1) < 0 && pick_hero) pick_hero([this] { _hero->set_text(_flow.hero_text()); });
    sync();
}

// Empties the entry field so that a code typed on an earlier visit is not applied by accident.
// show_code has already set the flow's screen, and sync turns that into the visible column.
void OnlineScreen::show_recovery() {
    _flow.show_code();
    _code_field->set_text("");
    sync();
}

void OnlineScreen::sync() {
    // Anything other than RECOVERY shows the online column, so it also stays up after the flow has
    // moved to GAME.
    const bool rec = _flow.screen == OnlineFlow::Screen::RECOVERY;
    _online->set_visible(!rec);
    _recovery->set_visible(rec);
    _status->set_text(_flow.status);
    _play->set_disabled(_flow.pending());
    _code->set_text(_flow.code_line);
    _note->set_text(_flow.note);
}

void OnlineScreen::_ready() { sync(); }

void OnlineScreen::_process(double delta) {
    // Counts down before sync, so a timeout appears in the same frame, and the base class then
    // processes controls that are up to date.
    _flow.tick(delta);
    sync();
    engine::UiCanvas::_process(delta);
}
