#pragma once
// The client's scenes and the roads between them: the boot scene, the main
// menu and the game scene, each made with the services the application owns
// (settings, saves, sound, input, window) and switched at the end of a frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/node_ref.h"
#include "frontend/boot_rules.h"

class GameScene;
class Save;
class Settings;
class Sfx;
struct MenuOnlineHooks;
namespace engine {
class AudioDevice;
class Input;
class Node;
class Renderer;
class SceneTree;
class Window;
}  // namespace engine

class ClientScenes {
public:
    struct Services {
        engine::SceneTree* tree = nullptr;
        engine::Window* window = nullptr;
        engine::Renderer* renderer = nullptr;
        Settings* settings = nullptr;
        Save* save = nullptr;
        engine::AudioDevice* audio = nullptr;
        Sfx* sfx = nullptr;
        engine::Input* input = nullptr;
        std::vector<std::string> args;
        int64_t music_seed = 0;
    };

    explicit ClientScenes(Services services);
    ~ClientScenes();

    std::unique_ptr<engine::Node> make_boot(BootRole role);
    std::unique_ptr<engine::Node> make_menu();
    std::unique_ptr<engine::Node> make_game();
    // Switches at the end of the frame.
    void open_menu();
    void open_game();

    // The game scene while it is current.
    GameScene* game() const;
    // Before each frame is drawn: window sizes to the canvases, render scale.
    void before_draw();

    // Filled by the online layer once it exists; empty until then.
    std::unique_ptr<MenuOnlineHooks> online_hooks;

private:
    Services _s;
    engine::NodeRef _game;
};
