/*
 * Builds the boot screen, the main menu and the game from one bundle of shared services, and ties
 * each scene's callbacks to the methods here that switch to the next. Control runs from the boot
 * screen to open_menu(), from the menu to open_game() or start_tutorial(), and from the game back
 * to the menu. The tutorial flag has to be set before open_game(), because make_game() reads it
 * while building the scene. The callbacks hold raw pointers to the services or to this object, so
 * both must outlive the scenes.
 */
#include "app/client_scenes.h"

#include "app/game_scene.h"
#include "audio/music.h"
#include "audio/sfx.h"
#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/window.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_tree.h"
#include "frontend/game_over.h"
#include "frontend/menu.h"
#include "frontend/menu_actions.h"
#include "frontend/save.h"
#include "frontend/settings.h"
#include "frontend/splash.h"
#include "net/net.h"
#include "tutorial/tutorial_entry.h"
#include "tutorial/tutorial_lines.h"

ClientScenes::ClientScenes(Services services)
    : online_hooks(std::make_unique<MenuOnlineHooks>()), _s(std::move(services)) {}

// Defined here, where MenuOnlineHooks is a complete type: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
ClientScenes::~ClientScenes() = default;

std::unique_ptr<engine::Node> ClientScenes::make_boot(BootRole role) {
    Splash::Links links;
    links.role = role;
    links.input = _s.input;
    links.open_menu = [this] { open_menu(); };
    links.make_player = [] { return engine::create_theora_player(); };
    return std::make_unique<Splash>(std::move(links));
}

std::unique_ptr<engine::Node> ClientScenes::make_menu() {
    MenuLinks links;
    links.settings = _s.settings;
    links.save = _s.save;
    links.input = _s.input;
    links.audio = _s.audio;
    links.open_game = [this] { open_game(); };
    links.quit = [this] { _s.tree->quit(); };
    links.graduated = [] { return TutorialEntry::graduated(); };
    links.start_tutorial = [this] { start_tutorial(); };
    links.voice_line = [](std::string_view key) { return TutorialEntry::voice_stream(key); };
    links.voice_text = [](std::string_view key) { return std::string(TutorialLines::text(key)); };
    engine::AudioDevice* audio = _s.audio;
    const int64_t seed = _s.music_seed;
    if (_s.music)
        links.make_music = [audio, seed] { return std::make_unique<Music>(Music::resource_links(audio, seed)); };
    links.version = LV_VERSION;
    links.dev_build = is_dev_build(_s.args);
    links.touch_screen = _s.window && _s.window->has_touch_screen();
    // The menu gets the hooks as they are now, so hooks filled in later reach only the next menu
    // made.
    if (online_hooks) links.online = *online_hooks;
    return std::make_unique<Menu>(std::move(links));
}

std::unique_ptr<engine::Node> ClientScenes::make_game() {
    WorldPartsSetup parts;
    parts.sfx = _s.sfx;
    parts.audio = _s.audio;
    parts.music = _s.music;
    parts.music_shuffle_seed = _s.music_seed;
    // Decided once, when the scene is built: the callbacks below keep this value even if the
    // connection drops during the game.
    const bool online = _s.net && _s.net->mode == Net::Mode::CLIENT;
    if (online) parts.net = _s.net;
    // Online every world of the default server shares one key, whatever
    // address was joined; offline it is the save slot's.
    Net* net = _s.net;
    Save* save = _s.save;
    // The slot is read when the key is asked for, not here: with slot "a" current the key is
    // "slot:a". The prefixes keep a host and a slot of the same name apart.
    parts.cave_world_key = [online, net, save]() -> std::string {
        if (online) return "net:" + net->host();
        return "slot:" + (save ? save->current_slot : std::string());
    };
    // A connected client gets no tutorial world, even with the flag still set.
    parts.tutorial.on = _tutorial_on && !online;
    parts.tutorial.start_real_game = [this] { start_real_game(); };
    parts.tutorial.leave = [this] { open_menu(); };
    parts.tutorial.restart = [this] { start_tutorial(); };
    Settings* settings = _s.settings;
    auto scene = std::make_unique<GameScene>(
        [settings](std::string_view key) -> std::optional<engine::KeyValue> { return settings->get_v(key); }, parts);
    Player* hero = scene->player();
    hero->input = _s.input;
    hero->settings = _s.settings;
    hero->save = _s.save;
    hero->sfx = _s.sfx;
    hero->audio = _s.audio;
    engine::Window* window = _s.window;
    engine::SceneTree* tree = _s.tree;
    hero->on_pointer_captured = [window](bool on) { window->set_mouse_captured(on); };
    // Offline the pause menu stops the world; the HUD runs on above it.
    // Online the shared world goes on.
    hero->on_pause = [tree, online](bool on) {
        if (!online) tree->set_paused(on);
    };
    hero->on_leave_game = [this] { open_menu(); };
    HUD* hud = scene->hud();
    hud->settings = _s.settings;
    hud->save = _s.save;
    hud->input = _s.input;
    hud->render_stats = &_s.renderer->stats();
    hud->audio = _s.audio;
    hud->touch_screen = window->has_touch_screen();
    hud->open_main_menu = [this] { open_menu(); };
    scene->touch()->settings = _s.settings;
    scene->touch()->input = _s.input;
    scene->touch()->touch_screen = window->has_touch_screen();
    return scene;
}

void ClientScenes::open_menu() {
    engine::log_info("[app] to the main menu");
    // The menu ends every tutorial game.
    _tutorial_on = false;
    _s.window->set_mouse_captured(false);
    // The pause is set on the tree, not on the scene, so one left by the game's pause menu would
    // carry over into the main menu.
    _s.tree->set_paused(false);
    _s.tree->change_scene(make_menu());
}

void ClientScenes::start_tutorial() {
    engine::log_info("[app] into the tutorial");
    _tutorial_on = true;
    // The tutorial never saves: it keeps the current slot and starts its
    // training ground in a fresh world every time.
    TutorialEntry::start(*_s.settings);
    _s.tree->set_paused(false);
    open_game();
}

void ClientScenes::start_real_game() {
    _tutorial_on = false;
    MenuActions actions(*_s.settings, *_s.save);
    actions.start_single(actions.default_world_name(), actions.hero_code_from_settings(),
                         _s.settings->get_text("hero_name", ""));
    _s.window->set_mouse_captured(false);
    _s.tree->set_paused(false);
    open_game();
}

void ClientScenes::open_game() {
    engine::log_info(_s.settings->get_bool("load_on_start", false) ? "[app] into a saved world" : "[app] into a new world");
    std::unique_ptr<engine::Node> scene = make_game();
    // Taken before the move below, which leaves scene empty.
    _game = scene.get();
    _s.tree->change_scene(std::move(scene));
}

// The static_cast holds because _game is set only from make_game(). The comparison with the
// current scene gives null between open_game() and the end of that frame, and again once the menu
// has replaced the game.
GameScene* ClientScenes::game() const {
    auto* g = static_cast<GameScene*>(_game.get());
    return g && _s.tree->current_scene() == g ? g : nullptr;
}

void ClientScenes::before_draw() {
    const glm::dvec2 size = glm::dvec2(_s.window->size());
    for (engine::Node* n : _s.tree->get_nodes_in_group(Menu::VIEWPORT_GROUP))
        if (auto* canvas = dynamic_cast<engine::UiCanvas*>(n)) canvas->viewport_size = size;
    // Reset on each call so that the menu draws at full scale after a game that changed it; a
    // current game sets its own value at the end.
    _s.renderer->settings.render_scale = 1.0f;
    GameScene* g = game();
    if (!g) return;
    g->hud()->viewport_size = size;
    g->touch()->viewport_size = size;
    if (auto* cover = dynamic_cast<LoadingOverlay*>(_s.tree->get_first_node_in_group(LoadingOverlay::GROUP)))
        cover->viewport_size = glm::vec2(size);
    _s.renderer->settings.render_scale = float(WorldSettings::view_scale(g->world()->render_scale, _s.renderer->quality()));
}

// ClientApp takes the lower of this cap and its own: 30 here against 60 gives 30, against 20 it
// stays 20, and 0 here leaves its own cap in force.
double ClientScenes::scene_max_fps() const {
    const GameScene* g = game();
    return g ? g->world()->max_fps : 0.0;
}
