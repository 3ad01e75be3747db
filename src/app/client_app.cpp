#include "app/client_app.h"

#include <memory>

#include "app/audio_pump.h"
#include "world/free_dig.h"
#include "app/game_scene.h"
#include "audio/sfx.h"
#include "engine/audio/audio_output.h"
#include "engine/core/log.h"
#include "engine/platform/sdl_window.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"
#include "engine/scene/main_loop.h"
#include "frontend/settings.h"
#include "world/placeholder_neighbours.h"
#include "world/world_frame_steps.h"

namespace {

// Keys and mouse motion for the free camera, gathered from the window's
// events between two frames.
struct FlyInput {
    bool w = false, a = false, s = false, d = false, shift = false;
    double mouse_x = 0.0, mouse_y = 0.0;
    bool captured = false;
    bool dig = false;  // the left button was pressed while looking around

    void on_event(const SDL_Event& e, engine::Window& window) {
        if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
            const bool down = e.type == SDL_KEYDOWN;
            switch (e.key.keysym.scancode) {
                case SDL_SCANCODE_W: w = down; break;
                case SDL_SCANCODE_A: a = down; break;
                case SDL_SCANCODE_S: s = down; break;
                case SDL_SCANCODE_D: d = down; break;
                case SDL_SCANCODE_LSHIFT:
                case SDL_SCANCODE_RSHIFT: shift = down; break;
                case SDL_SCANCODE_ESCAPE:
                    if (down && captured) {
                        captured = false;
                        window.set_mouse_captured(false);
                    }
                    break;
                default: break;
            }
        } else if (e.type == SDL_MOUSEBUTTONDOWN && !captured) {
            captured = true;
            window.set_mouse_captured(true);
        } else if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
            dig = true;
        } else if (e.type == SDL_MOUSEMOTION && captured) {
            mouse_x += e.motion.xrel;
            mouse_y += e.motion.yrel;
        }
    }

    void feed(FreeCamera& camera) {
        const glm::dvec3 wish(double(d) - double(a), 0.0, double(w) - double(s));
        camera.set_input({mouse_x, mouse_y}, wish, shift);
        mouse_x = mouse_y = 0.0;
    }
};

}  // namespace

int run_client(const engine::CommandLine& /*cl*/) {
    std::unique_ptr<engine::Window> window = engine::create_sdl_window(engine::WindowConfig{});
    if (!window) {
        engine::log_error("[app] no window could be opened; the client needs a display with OpenGL 3.3");
        return 1;
    }
    // Services the scenes are handed: the settings file, the sound output
    // (silent when there is no sound card) and the sound library.
    Settings settings;
    settings.load_all();
    std::unique_ptr<engine::AudioDevice> audio = engine::open_audio_output({.want_sound = true});
    settings.apply_audio(audio->buses());
    Sfx sfx;

    std::unique_ptr<engine::Renderer> renderer = engine::create_renderer(window.get());
    FlyInput input;
    if (auto* sdl = dynamic_cast<engine::SdlWindow*>(window.get()))
        sdl->set_event_hook([&](const SDL_Event& e) { input.on_event(e, *window); });

    engine::SceneTree tree;
    tree.root()->add_child(std::make_unique<AudioPump>(*audio));
    auto scene = std::make_unique<GameScene>(
        [&settings](std::string_view key) -> std::optional<engine::KeyValue> { return settings.get_v(key); });
    GameScene* game = scene.get();
    // The frame update synthesises the library's sounds ahead of use.
    game->world()->frame_steps().placeholders().set_sfx(&sfx);
    tree.set_current_scene(std::move(scene));
    engine::MainLoop loop(tree, window.get());
    loop.set_max_fps(renderer->settings.max_fps);
    // Phones cap the frame rate (the World decided it at its start-up).
    const double world_cap = game->world()->max_fps;
    if (world_cap > 0.0 && (renderer->settings.max_fps <= 0.0 || world_cap < renderer->settings.max_fps))
        loop.set_max_fps(world_cap);
    loop.set_draw([&] {
        input.feed(*game->camera());
        if (input.dig) {
            input.dig = false;
            FreeDig::dig_under_crosshair(*game->world(), *game->camera());
        }
        renderer->settings.render_scale = float(game->world()->render_scale);
        renderer->render(tree.root(), window->size());
    });
    const int code = loop.run();
    engine::log_info("[app] bye");
    return code;
}
