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
class Net;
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
        // Whether music is decoded and played. A headless client (the bot)
        // has nobody to hear it, and the decoded tracks were most of its heap.
        bool music = true;
        // The network node under the root; the game scene is online while it
        // is connected as a client.
        Net* net = nullptr;
    };

    explicit ClientScenes(Services services);
    ~ClientScenes();

    std::unique_ptr<engine::Node> make_boot(BootRole role);
    std::unique_ptr<engine::Node> make_menu();
    std::unique_ptr<engine::Node> make_game();
    // Switches at the end of the frame.
    void open_menu();
    void open_game();
    // The tutorial: its game scene, and a real new world after its finish.
    void start_tutorial();
    void start_real_game();
    // The process's tutorial flag: the next game scene is a tutorial game.
    bool tutorial_on() const { return _tutorial_on; }

    // The game scene while it is current.
    GameScene* game() const;
    // Before each frame is drawn: window sizes to the canvases, render scale.
    void before_draw();
    // The frame-rate cap of the current scene (phones cap the game); 0 = none.
    double scene_max_fps() const;

    // The online menu's hooks, filled by the online layer when the client
    // starts (online_menu.cpp).
    std::unique_ptr<MenuOnlineHooks> online_hooks;

private:
    Services _s;
    engine::NodeRef _game;
    bool _tutorial_on = false;
};
