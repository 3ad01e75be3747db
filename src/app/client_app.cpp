#include "app/client_app.h"

#include "app/audio_pump.h"
#include "app/client_scenes.h"
#include "app/online_menu.h"
#include "audio/sfx.h"
#include "audio/voice.h"
#include "engine/core/free_heap.h"
#include "engine/core/log.h"
#include "engine/core/test_clock.h"
#include "engine/input/input.h"
#include "engine/input/sdl/sdl_input.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/renderer.h"
#include "engine/scene/main_loop.h"
#include "engine/scene/scene_tree.h"
#include "frontend/save.h"
#include "frontend/settings.h"
#include "net/net.h"
#include "player/player_bindings.h"

ClientApp::ClientApp(const engine::CommandLine& cl, ClientOptions options) {
    if (options.headless) _window = std::make_unique<engine::NullWindow>(glm::ivec2(options.window.width, options.window.height));
    else _window = engine::create_sdl_window(options.window);
    if (!_window) {
        engine::log_error("[app] no window could be opened; the client needs a display with OpenGL 3.3");
        return;
    }
    // Services the scenes are handed: the settings file, the save slots, the
    // sound output (silent when there is no sound card), the sound library
    // and the input of the window.
    _settings = std::make_unique<Settings>();
    _settings->load_all();
    _save = std::make_unique<Save>();
    _audio = engine::open_audio_output({.want_sound = !options.headless});
    // The music volume of the settings reaches the bus before any music node starts.
    _audio->buses().add("Music");
    _settings->apply_audio(_audio->buses());
    _sfx = std::make_unique<Sfx>();
    _input = std::make_unique<engine::Input>();
    PlayerBindings::install(*_input);

    _renderer = engine::create_renderer(_window.get());
    if (auto* sdl = dynamic_cast<engine::SdlWindow*>(_window.get())) engine::SdlInput::install(*sdl, *_input);

    _tree = std::make_unique<engine::SceneTree>();
    _tree->root()->add_child(std::make_unique<AudioPump>(*_audio));
    ClientScenes::Services services;
    services.tree = _tree.get();
    services.window = _window.get();
    services.renderer = _renderer.get();
    services.settings = _settings.get();
    services.save = _save.get();
    services.audio = _audio.get();
    services.sfx = _sfx.get();
    services.input = _input.get();
    if (cl.has("dev")) services.args.push_back("--dev");
    services.music = !options.headless;
    // A different order of tracks every game.
    services.music_seed = int64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    // The network node lives for the whole run, before any scene. Its voice
    // node is made on the first press of the talk control: the microphone
    // through the sound output, with the settings' gain and volume.
    const double clock_scale = engine::test_clock_scale();
    Net::Config net_config;
    net_config.args = services.args;
    net_config.clock_scale = clock_scale;
    Settings* settings = _settings.get();
    net_config.make_voice =
        Voice::factory(_audio.get(), options.microphone,
                       [settings](std::string_view key) -> std::optional<engine::KeyValue> { return settings->get_v(key); });
    _net = static_cast<Net*>(_tree->root()->add_child(std::make_unique<Net>(std::move(net_config))));
    services.net = _net;
    _scenes = std::make_unique<ClientScenes>(services);
    install_online_menu(*_scenes, *_net, *_settings);
    // The boot scene: the intro, then the main menu.
    _tree->set_current_scene(_scenes->make_boot(options.boot));

    engine::MainLoopConfig loop_config;
    loop_config.clock_scale = clock_scale;
    _loop = std::make_unique<engine::MainLoop>(*_tree, _window.get(), loop_config);
    _own_cap = _renderer->settings.max_fps;
    _loop->set_max_fps(_own_cap);
    // The F3 line's frame figure is the whole frame, from one draw to the
    // next (scene work, drawing and the wait for the screen alike): the tree's
    // own step alone read a few ms beside single-digit frame rates.
    _last_draw = std::chrono::steady_clock::now();
    const bool builds_frames = options.builds_frames;
    _loop->set_draw([this, builds_frames] {
        const auto now = std::chrono::steady_clock::now();
        const double frame_ms = std::chrono::duration<double, std::milli>(now - _last_draw).count();
        _last_draw = now;
        // Phones cap the frame rate of the game (the World decides it at its start).
        const double scene_cap = _scenes->scene_max_fps();
        _loop->set_max_fps(scene_cap > 0.0 && (_own_cap <= 0.0 || scene_cap < _own_cap) ? scene_cap : _own_cap);
        _renderer->report_process_time(frame_ms);
        // The frame has read this frame's presses; the next events start a new one.
        _input->end_frame();
        _scenes->before_draw();
        if (!builds_frames) return;
        _renderer->report_physics_time(_tree->last_physics_ms());
        _renderer->render(_tree->root(), _window->size());
    });
    _last_frame = std::chrono::steady_clock::now();
}

ClientApp::~ClientApp() {
    // The scenes go while the services and the roads they were handed still exist.
    if (_tree) _tree->set_current_scene(nullptr);
}

void ClientApp::set_max_fps(double fps) {
    _own_cap = fps;
    if (_loop) _loop->set_max_fps(fps);
}

int ClientApp::run() {
    if (!_loop) return 1;
    const int code = _loop->run();
    engine::log_info("[app] bye");
    return code;
}

void ClientApp::frame() {
    const auto now = std::chrono::steady_clock::now();
    _loop->iterate(std::chrono::duration<double>(now - _last_frame).count());
    _last_frame = now;
}

int run_client(const engine::CommandLine& cl) {
    // Before the window, the driver's threads and the workers exist.
    engine::keep_heap_compact();
    ClientApp app(cl);
    if (!app.opened()) return 1;
    return app.run();
}
