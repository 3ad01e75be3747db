#pragma once
// The player's program: the window, the services the scenes are handed (the
// settings, the saves, the sound output and library, the input, the network
// node with its voice chat) and the main loop that runs the scenes in it.
#include <chrono>
#include <memory>

#include "engine/audio/audio_output.h"
#include "engine/core/command_line.h"
#include "engine/scene/window.h"
#include "frontend/boot_rules.h"

class ClientScenes;
class Net;
class Save;
class Settings;
class Sfx;
namespace engine {
class Input;
class MainLoop;
class Renderer;
class SceneTree;
}  // namespace engine

struct ClientOptions {
    engine::WindowConfig window;
    // What voice chat records while the talk control is held: the platform's
    // microphone; tests run the same program on a synthetic one.
    engine::CaptureKind microphone = engine::CaptureKind::MICROPHONE;
    // A player bot's process: no window, no sound card, no GPU (the null
    // backends), and the boot scene of its role.
    bool headless = false;
    // Whether each frame is collected for a renderer. A bot's process reads
    // the world through its own queries and nobody looks at its frames, so it
    // builds none (the walk, culling and sorting cost it a third of its time).
    bool builds_frames = true;
    BootRole boot = BootRole::PLAYER;
};

class ClientApp {
public:
    ClientApp(const engine::CommandLine& cl, ClientOptions options = {});
    ~ClientApp();
    ClientApp(const ClientApp&) = delete;
    ClientApp& operator=(const ClientApp&) = delete;

    // False when no window could be opened (it has said why).
    bool opened() const { return _window != nullptr; }
    // The main loop until the window closes; the exit code.
    int run();
    // One turn of the main loop in real time (tests drive the program so).
    void frame();

    engine::SceneTree& tree() { return *_tree; }
    engine::Input& input() { return *_input; }
    Settings& settings() { return *_settings; }
    Net& net() { return *_net; }
    ClientScenes& scenes() { return *_scenes; }
    // The program's own frame-rate cap (a bot's --fps=).
    void set_max_fps(double fps);

private:
    std::unique_ptr<engine::Window> _window;
    std::unique_ptr<Settings> _settings;
    std::unique_ptr<Save> _save;
    std::unique_ptr<engine::AudioDevice> _audio;
    std::unique_ptr<Sfx> _sfx;
    std::unique_ptr<engine::Input> _input;
    std::unique_ptr<engine::Renderer> _renderer;
    std::unique_ptr<engine::SceneTree> _tree;
    Net* _net = nullptr;
    std::unique_ptr<ClientScenes> _scenes;
    std::unique_ptr<engine::MainLoop> _loop;
    double _own_cap = 0.0;
    std::chrono::steady_clock::time_point _last_frame;
    std::chrono::steady_clock::time_point _last_draw;  // the F3 line's whole-frame figure
};

// Opens the window and runs the game scene until the window closes.
int run_client(const engine::CommandLine& cl);
