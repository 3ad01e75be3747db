#include "app/client_app.h"

#include <memory>

#include "app/audio_pump.h"
#include "app/game_scene.h"
#include "audio/sfx.h"
#include "engine/audio/audio_output.h"
#include "engine/core/log.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"
#include "engine/scene/main_loop.h"
#include "frontend/settings.h"

int run_client(const engine::CommandLine& /*cl*/) {
    std::unique_ptr<engine::Window> window = engine::create_sdl_window(engine::WindowConfig{});
    if (!window) {
        engine::log_error("[app] no window could be opened; the client needs a display with OpenGL 3.3");
        return 1;
    }
    // Services the scenes will be handed (World and Player take them once they
    // exist): the settings file, the sound output (silent when there is no
    // sound card) and the sound library.
    Settings settings;
    settings.load_all();
    std::unique_ptr<engine::AudioDevice> audio = engine::open_audio_output({.want_sound = true});
    settings.apply_audio(audio->buses());
    Sfx sfx;

    engine::SceneTree tree;
    tree.root()->add_child(std::make_unique<AudioPump>(*audio));
    tree.set_current_scene(std::make_unique<GameScene>());
    std::unique_ptr<engine::Renderer> renderer = engine::create_renderer(window.get());
    renderer->settings.default_clear_color = glm::vec3(GameScene::CLEAR_COLOUR);
    engine::MainLoop loop(tree, window.get());
    loop.set_max_fps(renderer->settings.max_fps);
    loop.set_draw([&] { renderer->render(tree.root(), window->size()); });
    const int code = loop.run();
    engine::log_info("[app] bye");
    return code;
}
