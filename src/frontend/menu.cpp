// The menu's start, header, main screen, screen switching and the first-run
// tutorial offer.
#include "frontend/menu.h"

#include <filesystem>

#include "audio/music.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_player.h"
#include "engine/files/user_paths.h"
#include "engine/input/input.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/texture_rect.h"
#include "frontend/menu_actions.h"
#include "frontend/save.h"
#include "frontend/settings.h"
#include "frontend/skin_picker.h"

using engine::Control;

namespace {
constexpr glm::vec4 GREEN_FILL{0.16f, 0.42f, 0.22f, 0.97f};
constexpr glm::vec4 GREEN_BORDER{0.45f, 0.85f, 0.50f, 1.0f};
// Sizes in pixels. Their halves serve as offsets to either side of a centred anchor.
constexpr float OFFER_W = 500, OFFER_H = 280;
constexpr float LOGO_W = 480, LOGO_H = 89;
}  // namespace

Menu::Menu(MenuLinks links) : engine::UiCanvas("Menu", 10), _links(std::move(links)) {}

// Defined here, where AudioPlayer is a complete type: the header only forward-declares it, and the
// unique_ptr member needs the full type to delete the player.
Menu::~Menu() = default;

void Menu::_enter_tree() {
    add_to_group(VIEWPORT_GROUP);
    // A menu that enters the tree again keeps the screens it has; settings, music and the tutorial
    // offer are not run through a second time either.
    if (_root) return;
    // Settings first: the bus volumes hold before any sound starts.
    if (_links.settings) {
        _links.settings->load_all();
        if (_links.audio) _links.settings->apply_audio(_links.audio->buses());
    }
    if (_links.make_music) {
        std::unique_ptr<Music> m = _links.make_music();
        // The node is handed over to the tree, so _music is a plain pointer that owns nothing.
        if (m) _music = static_cast<Music*>(add_child(std::move(m)));
    }
    _build();
    const bool online_first = _links.online.at_start && _links.online.at_start(*this);
    // The online layer goes first. The offer is skipped when its hook returned true, and also when
    // the hook returned false but the online screen is already showing.
    if (!online_first && _screen != MenuScreen::ONLINE) offer_tutorial();
}

// Drops the input subscription and resets both fields, so that the first _process after a later
// entry subscribes again.
void Menu::_exit_tree() {
    if (_connected_input && _input_connection) _connected_input->event.disconnect(_input_connection);
    _connected_input = nullptr;
    _input_connection = 0;
}

void Menu::_on_input(const engine::InputEvent& e) {
    // Esc is taken here before the widgets see it, and only on the first press: repeats (echo) and
    // the release go on to gui_event.
    if (_offer && e.type == engine::InputEvent::Type::KEY && e.key == engine::Key::ESCAPE && e.pressed && !e.echo) {
        _close_offer();  // as "Нет"
        return;
    }
    if (e.type != engine::InputEvent::Type::SYSTEM) gui_event(e);
}

// Records the refusal and takes the offer down. It can run from inside the press of the veil's own
// button as well as from Esc. Clearing _offer makes a second call do nothing and tells a voice
// start that is still deferred to give up.
void Menu::_close_offer() {
    if (!_offer) return;
    if (_links.settings && _links.save) MenuActions(*_links.settings, *_links.save).decline_tutorial();
    _offer->queue_free();
    _offer = nullptr;
    _offer_voice.reset();
}

void Menu::_process(double delta_seconds) {
    engine::UiCanvas::_process(delta_seconds);
    // Subscribes on the first frame that has an input link. _connected_input marks this as done
    // and remembers which object _exit_tree must disconnect from.
    if (!_connected_input && _links.input) {
        _connected_input = _links.input;
        _input_connection =
            _links.input->event.connect(alive_token(), [this](const engine::InputEvent& e) { _on_input(e); });
    }
    if (_screen == MenuScreen::CREDITS) _credits_frame(delta_seconds);
    // The picker shows its stage where the background was.
    if (_background) _background->visible = picker() == nullptr;
}

// Builds the whole tree of controls under _root, which must exist first because the header and
// _make_screen add to it. show_screen comes last: every box leaves _make_screen hidden, so without
// that call the menu would show its header alone.
void Menu::_build() {
    _root = make_child<Control>("Root");
    _root->set_full_rect();
    _root->mouse_filter = engine::MouseFilter::IGNORE;
    auto* bg = _root->make_child<engine::ColorRect>("Background", BACKGROUND);
    bg->set_full_rect();
    bg->mouse_filter = engine::MouseFilter::IGNORE;
    _background = bg;
    _build_header();
    _build_main();
    _build_worlds();
    _build_new_world();
    _build_online();
    _build_settings();
    _build_credits();
    show_screen(MenuScreen::MAIN);
}

void Menu::_build_header() {
    auto* logo = _root->make_child<engine::TextureRect>("Logo");
    logo->stretch = engine::TextureRect::Stretch::KEEP_ASPECT_CENTERED;
    // Both horizontal anchors sit in the middle, so offsets of -240 and 240 centre the 480 px box;
    // its top lies at 16% of the height.
    logo->set_anchors(0.5f, 0.16f, 0.5f, 0.16f);
    logo->set_offsets(-LOGO_W / 2, 0, LOGO_W / 2, LOGO_H);
    // The logo is an optional asset: without it the header is the subtitle alone.
    const std::filesystem::path logo_file = engine::resource_path("image/logomenu.png");
    // The error_code overload returns false instead of throwing, so a file that cannot be examined
    // counts as absent.
    std::error_code ec;
    if (std::filesystem::is_regular_file(logo_file, ec))
        if (auto tex = engine::Texture::load_png(logo_file)) logo->set_texture(tex);
    auto* sub = _root->make_child<engine::Label>("Subtitle");
    std::string text = "воксельные планеты  ·  v" + _links.version;
    if (_links.dev_build) text += "  ·  DEV — тестовый сервер";
    sub->set_text(text);
    sub->font_size = 16;
    sub->color = {1, 1, 1, 0.55f};
    sub->h_align = engine::HAlign::CENTER;
    sub->mouse_filter = engine::MouseFilter::IGNORE;
    sub->set_anchors(0.0f, 0.16f, 1.0f, 0.16f);
    // The subtitle shares the logo's vertical anchor and starts 6 px under its box: from 89 + 6 =
    // 95 down to 119.
    sub->set_offsets(0, LOGO_H + 6, 0, LOGO_H + 30);
}

// Adds a hidden column, centred across the width with its top at the given fraction of the height,
// and files it under its enum value, where show_screen looks for it. Call it once per screen: a
// second call would replace the pointer and leave the first box out of show_screen's reach.
engine::BoxContainer* Menu::_make_screen(MenuScreen s, float top) {
    auto* box = _root->make_child<engine::BoxContainer>("Screen", true);
    box->set_anchors(0.5f, top, 0.5f, top);
    box->set_offsets(-COLUMN_W / 2, 0, COLUMN_W / 2, 640);
    box->separation = ROW_GAP;
    box->visible = false;
    _screens[size_t(s)] = box;
    return box;
}

// The column keeps the button; the returned pointer lets the caller connect the press at once or
// hold on to it, as _load_btn does.
engine::Button* Menu::add_button(Control* column, std::string name, std::string text) {
    auto* b = column->make_child<engine::Button>(std::move(name), std::move(text));
    b->min_size = {COLUMN_W, BUTTON_H};
    b->font_size = BUTTON_FONT;
    return b;
}

engine::Label* Menu::_add_heading(Control* column, std::string text) {
    auto* l = column->make_child<engine::Label>("Heading", std::move(text));
    l->font_size = 24;
    l->h_align = engine::HAlign::CENTER;
    l->mouse_filter = engine::MouseFilter::IGNORE;
    return l;
}

void Menu::_build_main() {
    engine::BoxContainer* col = _make_screen(MenuScreen::MAIN, SCREEN_TOP);
    col->set_name("Main");
    _load_btn = add_button(col, "Load", "Загрузить мир");
    _load_btn->pressed.connect(alive_token(), [this] {
        // Refreshed on each visit, before the list becomes visible.
        refresh_worlds();
        show_screen(MenuScreen::WORLDS);
    });
    // Decided once: a deletion later in this menu's life leaves it as it was.
    if (_links.save && _links.save->list_saves().empty()) _load_btn->set_disabled(true);
    add_button(col, "New", "Новая игра")->pressed.connect(alive_token(), [this] { enter_new_world(); });
    add_button(col, "Online", "Сетевая игра")->pressed.connect(alive_token(), [this] {
        show_screen(MenuScreen::ONLINE);
        // The hook runs after the switch, so if it calls show_screen itself, its choice stands.
        if (_links.online.entered) _links.online.entered(*this);
    });
    add_button(col, "Settings", "Настройки")->pressed.connect(alive_token(), [this] {
        show_screen(MenuScreen::SETTINGS);
    });
    add_button(col, "Quit", "Выход")->pressed.connect(alive_token(), [this] {
        if (_links.quit) _links.quit();
    });
    auto* hint = col->make_child<engine::Label>("Hint", "Сетевая игра: подключение к серверу по адресу");
    hint->font_size = 12;
    hint->color = {1, 1, 1, 0.45f};
    hint->autowrap = true;
    hint->h_align = engine::HAlign::CENTER;
    hint->mouse_filter = engine::MouseFilter::IGNORE;
}

void Menu::_build_online() {
    engine::BoxContainer* online = _make_screen(MenuScreen::ONLINE, SCREEN_TOP);
    online->set_name("Online");
    engine::BoxContainer* recovery = _make_screen(MenuScreen::RECOVERY, SCREEN_TOP);
    recovery->set_name("Recovery");
    // The hook fills both columns before the buttons below are added, so "Back" ends up as the
    // last row of each.
    if (_links.online.build) _links.online.build(*this, *online, *recovery);
    add_button(online, "Back", "Назад")->pressed.connect(alive_token(), [this] { show_screen(MenuScreen::MAIN); });
    add_button(recovery, "Back", "Назад")->pressed.connect(alive_token(), [this] {
        // Goes straight to the screen without calling the entered hook, unlike the main menu's
        // online button.
        show_screen(MenuScreen::ONLINE);
    });
}

// Makes the chosen box visible and hides the others. Entries can still be null while the screens
// are being built, hence the test. Entering the credits also restarts them: both the roll's own
// state and the scroll position go back to the start.
void Menu::show_screen(MenuScreen s) {
    for (size_t k = 0; k < _screens.size(); ++k)
        if (_screens[k]) _screens[k]->visible = k == size_t(s);
    _screen = s;
    if (s == MenuScreen::CREDITS) {
        _roll.enter();
        if (_credits) _credits->set_scroll(0);
    }
}

// ---------------------------------------------------------------- tutorial offer

void Menu::offer_tutorial() {
    // MenuActions holds references to both objects, so without either one there is no offer.
    if (!_links.settings || !_links.save) return;
    MenuActions actions(*_links.settings, *_links.save);
    // A missing hook counts as not graduated.
    const bool graduated = _links.graduated && _links.graduated();
    if (!actions.should_offer_tutorial(graduated)) return;

    auto* veil = _root->make_child<engine::ColorRect>("TutorialOffer", glm::vec4(0, 0, 0, 0.82f));
    veil->set_full_rect();
    // The veil covers the full canvas and stops the mouse, so the main menu beneath cannot be
    // clicked while the offer is up.
    veil->mouse_filter = engine::MouseFilter::STOP;
    // From here on _on_input treats Esc as a refusal.
    _offer = veil;
    auto* card = veil->make_child<engine::Panel>("Card");
    card->style = {{0.08f, 0.10f, 0.12f, 1.0f}, GREEN_BORDER, 2.0f};
    card->set_around({0.5f, 0.5f}, {-OFFER_W / 2, -OFFER_H / 2}, {OFFER_W / 2, OFFER_H / 2});
    auto* col = card->make_child<engine::BoxContainer>("Column", true);
    col->set_full_rect();
    // Padding inside the card; negative values count back from the right and bottom edges. 500 -
    // 30 - 30 leaves 440 px, the width of the two buttons.
    col->set_offsets(30, 40, -30, -28);
    col->separation = 20;
    // The box shows what the voice says; the written greeting stands in when no line is linked.
    std::string words = _links.voice_text ? _links.voice_text("menu_offer") : std::string();
    if (words.empty()) words = "Привет! Ты здесь впервые?\nДавай я покажу, как играть!";
    auto* text = col->make_child<engine::Label>("Text", words);
    text->autowrap = true;
    // The voice's longer line fits the card's two lines at a size a little below the title's.
    text->font_size = 19;
    text->h_align = engine::HAlign::CENTER;
    text->mouse_filter = engine::MouseFilter::IGNORE;
    auto* yes = col->make_child<engine::Button>("Yes", "▶  Да, пройти обучение");
    yes->min_size = {440, 60};
    yes->font_size = 22;
    yes->normal = {GREEN_FILL, GREEN_BORDER, 2.0f};
    // The hover fill is the normal one scaled up: green goes from 0.42 to 0.483.
    yes->hover_style = {GREEN_FILL * 1.15f, GREEN_BORDER, 2.0f};
    // Accepting writes nothing to the settings here; "tutorial_offered" is set on the refusal
    // path, through _close_offer.
    yes->pressed.connect(alive_token(), [this] {
        if (_links.start_tutorial) _links.start_tutorial();
    });
    // What the course is, in a line under its button.
    auto* what = col->make_child<engine::Label>("YesWhat", "Десять коротких зон на учебном полигоне");
    what->font_size = 15;
    what->color = {0.7f, 0.74f, 0.72f, 1.0f};
    what->h_align = engine::HAlign::CENTER;
    what->mouse_filter = engine::MouseFilter::IGNORE;
    auto* no = col->make_child<engine::Button>("No", "Нет, спасибо");
    no->min_size = {440, 48};
    // Back to the main menu, where a new world (with its hero picker), a saved
    // one or the online screen are each a click away.
    no->pressed.connect(alive_token(), [this] { _close_offer(); });
    // The voice line starts once the veil is up; without the asset the offer is silent.
    engine::PcmStreamPtr line = _links.voice_line ? _links.voice_line("menu_offer") : nullptr;
    if (line && _links.audio && tree()) {
        // The stream is captured by value because the local is gone by the time the deferred call
        // runs. The offer may have been closed by then too, so _offer is tested again inside.
        tree()->call_deferred(this, [this, line] {
            if (!_offer || !_links.audio) return;
            // Held in a member so that the player outlives this call; _close_offer releases it.
            _offer_voice = _links.audio->create_player();
            if (!_offer_voice) return;
            _offer_voice->set_stream(line);
            _offer_voice->set_volume_db(3.0);
            _offer_voice->play();
        });
    }
}
