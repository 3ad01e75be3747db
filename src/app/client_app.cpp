#include "app/client_app.h"

#include <chrono>
#include <memory>

#include "app/audio_pump.h"
#include "app/client_scenes.h"
#include "app/online_menu.h"
#include "net/net.h"
#include "audio/sfx.h"
#include "engine/audio/audio_output.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/sdl/sdl_input.h"
#include "engine/platform/sdl_window.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"
#include "engine/scene/main_loop.h"
#include "frontend/save.h"
#include "frontend/settings.h"
#include "player/player_bindings.h"

int run_client(const engine::CommandLine& cl) {
    std::unique_ptr<engine::Window> window = engine::create_sdl_window(engine::WindowConfig{});
    if (!window) {
        engine::log_error("[app] no window could be opened; the client needs a display with OpenGL 3.3");
        return 1;
    }
    // Services the scenes are handed: the settings file, the save slots, the
    // sound output (silent when there is no sound card), the sound library
    // and the input of the window.
    Settings settings;
    settings.load_all();
    Save save;
    std::unique_ptr<engine::AudioDevice> audio = engine::open_audio_output({.want_sound = true});
    // The music volume of the settings reaches the bus before any music node starts.
    audio->buses().add("Music");
    settings.apply_audio(audio->buses());
    Sfx sfx;
    engine::Input input;
    PlayerBindings::install(input);

    std::unique_ptr<engine::Renderer> renderer = engine::create_renderer(window.get());
    if (auto* sdl = dynamic_cast<engine::SdlWindow*>(window.get())) engine::SdlInput::install(*sdl, input);

    engine::SceneTree tree;
    tree.root()->add_child(std::make_unique<AudioPump>(*audio));
    ClientScenes::Services services;
    services.tree = &tree;
    services.window = window.get();
    services.renderer = renderer.get();
    services.settings = &settings;
    services.save = &save;
    services.audio = audio.get();
    services.sfx = &sfx;
    services.input = &input;
    if (cl.has("dev")) services.args.push_back("--dev");
    // A different order of tracks every game.
    services.music_seed = int64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    // The network node lives for the whole run, before any scene.
    Net::Config net_config;
    net_config.args = services.args;
    services.net = static_cast<Net*>(tree.root()->add_child(std::make_unique<Net>(std::move(net_config))));
    ClientScenes scenes(services);
    install_online_menu(scenes, *services.net, settings);
    // The boot scene: the intro, then the main menu.
    tree.set_current_scene(scenes.make_boot(BootRole::PLAYER));

    engine::MainLoop loop(tree, window.get());
    const double own_cap = renderer->settings.max_fps;
    loop.set_max_fps(own_cap);
    // The F3 line's frame figure is the whole frame, from one draw to the
    // next (scene work, drawing and the wait for the screen alike): the tree's
    // own step alone read a few ms beside single-digit frame rates.
    auto last_draw = std::chrono::steady_clock::now();
    loop.set_draw([&] {
        const auto now = std::chrono::steady_clock::now();
        const double frame_ms = std::chrono::duration<double, std::milli>(now - last_draw).count();
        last_draw = now;
        // Phones cap the frame rate of the game (the World decides it at its start).
        const double scene_cap = scenes.scene_max_fps();
        loop.set_max_fps(scene_cap > 0.0 && (own_cap <= 0.0 || scene_cap < own_cap) ? scene_cap : own_cap);
        renderer->report_process_time(frame_ms);
        // The frame has read this frame's presses; the next events start a new one.
        input.end_frame();
        scenes.before_draw();
        renderer->report_physics_time(tree.last_physics_ms());
        renderer->render(tree.root(), window->size());
    });
    const int code = loop.run();
    // The scenes go while the services and the roads they were handed still exist.
    tree.set_current_scene(nullptr);
    engine::log_info("[app] bye");
    return code;
}
