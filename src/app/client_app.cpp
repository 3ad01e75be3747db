#include "app/client_app.h"

#include <memory>

#include "app/game_scene.h"
#include "engine/core/log.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"
#include "engine/scene/main_loop.h"

int run_client(const engine::CommandLine& /*cl*/) {
    std::unique_ptr<engine::Window> window = engine::create_sdl_window(engine::WindowConfig{});
    if (!window) {
        engine::log_error("[app] no window could be opened; the client needs a display with OpenGL 3.3");
        return 1;
    }
    engine::SceneTree tree;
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
