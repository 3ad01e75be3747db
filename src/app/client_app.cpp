#include "app/client_app.h"

#include <chrono>
#include <memory>

#include "app/audio_pump.h"
#include "app/client_shell.h"
#include "app/game_scene.h"
#include "audio/sfx.h"
#include "engine/audio/audio_output.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/sdl/sdl_input.h"
#include "engine/platform/sdl_window.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"
#include "engine/scene/main_loop.h"
#include "frontend/online_screen.h"
#include "frontend/save.h"
#include "frontend/settings.h"
#include "net/net.h"
#include "player/player_bindings.h"

int run_client(const engine::CommandLine& cl, ClientStart start) {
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
    // The music node would add its bus only when the World starts; made now,
    // the music volume of the settings reaches it.
    audio->buses().add("Music");
    settings.apply_audio(audio->buses());
    Sfx sfx;
    engine::Input input;
    PlayerBindings::install(input);

    std::unique_ptr<engine::Renderer> renderer = engine::create_renderer(window.get());
    if (auto* sdl = dynamic_cast<engine::SdlWindow*>(window.get())) engine::SdlInput::install(*sdl, input);

    engine::SceneTree tree;
    tree.root()->add_child(std::make_unique<AudioPump>(*audio));
    // The network node lives for the whole run, before any scene.
    Net::Config net_config;
    if (cl.has("dev")) net_config.args.push_back("--dev");
    Net* net = static_cast<Net*>(tree.root()->add_child(std::make_unique<Net>(std::move(net_config))));
    // The frame update synthesises the library's sounds ahead of use.
    WorldPartsSetup parts;
    parts.sfx = &sfx;
    parts.audio = audio.get();
    // A different order of tracks every game.
    parts.music_shuffle_seed = int64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    ClientShell shell(ClientServices{tree, *window, *renderer, input, audio.get(), settings, save, sfx, net, parts});
    OnlineScreen* screen = nullptr;
    if (start == ClientStart::ONLINE_SCREEN)
        screen = shell.open_online_screen([&tree] { tree.quit(); }, true);
    else
        shell.start_game(true);
    engine::MainLoop loop(tree, window.get());
    loop.set_max_fps(renderer->settings.max_fps);
    if (GameScene* game = shell.game()) {
        // Phones cap the frame rate (the World decided it at its start-up).
        const double world_cap = game->world()->max_fps;
        if (world_cap > 0.0 && (renderer->settings.max_fps <= 0.0 || world_cap < renderer->settings.max_fps))
            loop.set_max_fps(world_cap);
    }
    loop.set_draw([&] {
        renderer->report_process_time(tree.last_frame_ms());
        // The frame has read this frame's presses; the next events start a new one.
        input.end_frame();
        const glm::dvec2 size(window->size());
        GameScene* game = tree.current_scene() == shell.game() ? shell.game() : nullptr;
        if (game) {
            game->hud()->viewport_size = size;
            game->touch()->viewport_size = size;
            renderer->settings.render_scale = float(game->world()->render_scale);
        } else if (tree.current_scene()) {
            if (auto* s = dynamic_cast<OnlineScreen*>(tree.current_scene()->find_child("OnlineScreen")))
                s->viewport_size = size;
        }
        if (auto* cover = dynamic_cast<LoadingOverlay*>(tree.get_first_node_in_group(LoadingOverlay::GROUP)))
            cover->viewport_size = glm::vec2(window->size());
        renderer->report_physics_time(tree.last_physics_ms());
        renderer->render(tree.root(), window->size());
    });
    (void)screen;
    const int code = loop.run();
    engine::log_info("[app] bye");
    return code;
}
