/*
 * Plays the opening videos in turn and then opens the menu, or opens it early on a key, click or
 * touch. _enter_tree builds the backdrop and the video rectangle and calls _play_next, which finds
 * the next video that opens. _process copies its frames into one texture and calls _play_next
 * again when it finishes. Both ways out meet in go_to_menu, where _flow decides whether the switch
 * goes ahead.
 */
#include "frontend/splash.h"

#include <filesystem>

#include "engine/files/user_paths.h"
#include "engine/input/input.h"
#include "engine/render/texture.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/texture_rect.h"
#include "frontend/menu.h"

namespace {
bool resource_exists(std::string_view path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(engine::resource_path(path), ec);
}
}  // namespace

// _flow reads the member _links, since the parameter has been moved from by then. _links must
// therefore be declared before _flow.
Splash::Splash(Links links)
    : engine::UiCanvas("Splash", 10),
      _links(std::move(links)),
      _flow(VIDEOS, _links.exists ? _links.exists : std::function<bool(std::string_view)>(resource_exists)) {}

Splash::~Splash() = default;

void Splash::_enter_tree() {
    add_to_group(Menu::VIEWPORT_GROUP);
    if (_started) return;
    _started = true;
    if (_links.role != BootRole::PLAYER) {
        // The network layer or the bot owns such a process; nothing is shown.
        _flow.hold();
        return;
    }
    auto* black = make_child<engine::ColorRect>("Black", glm::vec4(0, 0, 0, 1));
    black->set_full_rect();
    black->mouse_filter = engine::MouseFilter::IGNORE;
    _video = make_child<engine::TextureRect>("Video");
    _video->mouse_filter = engine::MouseFilter::IGNORE;
    _video->visible = false;
    if (_links.input) {
        _connected_input = _links.input;
        _input_connection = _links.input->event.connect(alive_token(), [this](const engine::InputEvent& e) {
            using T = engine::InputEvent::Type;
            // Releases and key repeats do not count, so a key held since before the splash does
            // not skip it by repeating.
            const bool press = (e.type == T::KEY || e.type == T::MOUSE_BUTTON || e.type == T::TOUCH) && e.pressed && !e.echo;
            if (press) go_to_menu();
        });
    }
    _play_next();
}

void Splash::_exit_tree() {
    // _connected_input is the input that was actually connected to. Clearing it with the id makes
    // a second exit do nothing.
    if (_connected_input && _input_connection) _connected_input->event.disconnect(_input_connection);
    _connected_input = nullptr;
    _input_connection = 0;
}

void Splash::_play_next() {
    // A video that has no player or fails to open is passed over; when the list is used up, the
    // menu opens.
    for (;;) {
        const std::string next = _flow.next_video();
        if (next.empty()) {
            go_to_menu();
            return;
        }
        _player = _links.make_player ? _links.make_player() : nullptr;
        if (_player && _player->open(engine::resource_path(next))) break;
    }
    _video->visible = true;
    _fit_video();
}

void Splash::_fit_video() {
    if (!_video) return;
    const glm::ivec2 frame = _player ? _player->frame_size() : glm::ivec2(0);
    _fit = BootRules::cover(viewport_size, glm::dvec2(frame));
    _video->set_rect(glm::vec2(_fit.offset), glm::vec2(_fit.size));
}

void Splash::_process(double delta_seconds) {
    engine::UiCanvas::_process(delta_seconds);
    if (_flow.switched() || !_player) return;
    if (_player->advance(delta_seconds)) {
        const engine::Image& img = _player->frame();
        if (!_texture) _texture = std::make_shared<engine::Texture>(img);
        else _texture->update(img);
        _video->set_texture(_texture);
    }
    // Repeated on each frame, so the picture follows a change of the viewport or frame size.
    _fit_video();
    if (_player->finished()) _play_next();
}

void Splash::go_to_menu() {
    // A key press and the end of the last video can both lead here; a false answer ends the call
    // before the menu is opened.
    if (!_flow.go_to_menu()) return;
    if (_player) _player->stop();
    if (_links.open_menu) _links.open_menu();
}
