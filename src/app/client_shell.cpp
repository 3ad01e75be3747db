/*
 * Makes the game scene and the online play screen over borrowed services and hands either one to
 * the scene tree, at once or for the end of the frame. The online screen leads on through its
 * enter_game callback to start_game(), which looks at the Net's mode at that moment to choose an
 * online or an offline game.
 */
#include "app/client_shell.h"

#include <SDL.h>

#include "app/game_scene.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_tree.h"
#include "frontend/online_screen.h"
#include "frontend/save.h"
#include "frontend/settings.h"
#include "net/net.h"
#include "net/skin_net.h"

GameScene* ClientShell::start_game(bool now) {
    WorldPartsSetup parts = _s.parts;
    const bool online = _s.net && _s.net->mode == Net::Mode::CLIENT;
    parts.net = online ? _s.net : nullptr;
    // The lambda below captures this reference by reference and so refers to the Settings object
    // itself; it stays usable after this method returns, for as long as the Settings live.
    Settings& settings = _s.settings;
    auto scene = std::make_unique<GameScene>(
        [&settings](std::string_view key) -> std::optional<engine::KeyValue> { return settings.get_v(key); }, parts);
    GameScene* game = scene.get();
    Player* hero = game->player();
    hero->input = &_s.input;
    hero->settings = &_s.settings;
    hero->save = &_s.save;
    hero->sfx = &_s.sfx;
    hero->audio = _s.audio;
    engine::Window* window = &_s.window;
    engine::SceneTree* tree = &_s.tree;
    hero->on_pointer_captured = [window](bool on) { window->set_mouse_captured(on); };
    // Offline the pause menu stops the world; online the world goes on.
    hero->on_pause = [tree, online](bool on) {
        if (!online) tree->set_paused(on);
    };
    // There is no main menu scene yet: leaving the game ends the program.
    hero->on_leave_game = [tree] { tree->quit(); };
    HUD* hud = game->hud();
    hud->settings = &_s.settings;
    hud->save = &_s.save;
    hud->input = &_s.input;
    hud->render_stats = &_s.renderer.stats();
    hud->open_main_menu = [tree] { tree->quit(); };
    game->touch()->settings = &_s.settings;
    game->touch()->input = &_s.input;
    game->touch()->touch_screen = _s.window.has_touch_screen();
    // Set before the switch, so when now is false game() already returns a scene that is not
    // current yet.
    _game = game;
    if (now)
        _s.tree.set_current_scene(std::move(scene));
    else
        _s.tree.change_scene(std::move(scene));
    return game;
}

OnlineScreen* ClientShell::open_online_screen(std::function<void()> back, bool now) {
    auto scene = std::make_unique<engine::Node>("MainMenu");
    if (_s.net && _s.net->skin_net) {
        Settings* settings = &_s.settings;
        // Looked up in the settings at each call, so a skin chosen later is picked up; 0 stands in
        // when none is stored.
        _s.net->skin_net->setting_skin = [settings] { return int(settings->get_int("skin", 0)); };
    }
    OnlineScreen* screen = OnlineScreen::open_in(*scene, _s.settings, _s.net, &_s.input);
    screen->back = std::move(back);
    // Here now stays false, so the screen is not replaced while its own callback is still running.
    screen->enter_game = [this] { start_game(); };
    screen->copy_to_clipboard = [](const std::string& code) { SDL_SetClipboardText(code.c_str()); };
    _game = nullptr;
    if (now)
        _s.tree.set_current_scene(std::move(scene));
    else
        _s.tree.change_scene(std::move(scene));
    return screen;
}
