#include "app/client_app.h"

#include <chrono>
#include <memory>

#include "app/audio_pump.h"
#include "app/client_scenes.h"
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
    ClientScenes scenes(services);
    // The boot scene: the intro, then the main menu.
    tree.set_current_scene(scenes.make_boot(BootRole::PLAYER));

    engine::MainLoop loop(tree, window.get());
    loop.set_max_fps(renderer->settings.max_fps);
    loop.set_draw([&] {
        renderer->report_process_time(tree.last_frame_ms());
        // The frame has read this frame's presses; the next events start a new one.
        input.end_frame();
        scenes.before_draw();
        renderer->report_physics_time(tree.last_physics_ms());
        renderer->render(tree.root(), window->size());
    });
    const int code = loop.run();
    engine::log_info("[app] bye");
    return code;
}
