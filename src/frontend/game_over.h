#pragma once
// The game-over screen, "GameOver" under the scene root at layer 60 (above
// the game's interface, below the loading cover). Started with the hero's
// links and the reason, it greys the world out while a camera rises above the
// place of death, shows the title and the reason, plays the farewell tune
// synthesised on a worker, and at 7.5 s opens the report of the world's life
// with advice; its one button leads back to the main menu.
//
// The grey is the world's own colour adjustment (saturation down to none):
// every other layer is hidden while the screen runs, so the 3D view is all
// there is below it. The edge darkening is a canvas shader over it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/files/json_file.h"
#include "engine/scene/node_ref.h"
#include "engine/ui/ui_canvas.h"
#include "frontend/farewell_tune.h"
#include "frontend/game_over_timeline.h"

namespace engine {
class AudioDevice;
class AudioPlayer;
class Button;
class Camera3D;
class ColorRect;
class Input;
class Label;
class Panel;
class ShaderMaterial;
class WorkerPool;
}  // namespace engine

class World;

// What the screen reads of the hero and its game, handed in by the player.
struct GameOverLinks {
    engine::Camera3D* camera = nullptr;   // the hero's, copied (may be null)
    engine::Node* camera_parent = nullptr;  // where the screen's camera goes
    glm::dvec3 focus{0.0};                // the place of death
    World* world = nullptr;
    engine::Input* input = nullptr;
    engine::AudioDevice* audio = nullptr;
    std::string world_name;
    std::function<void()> to_menu;        // switches to the menu scene
    std::function<void()> free_pointer;   // shows the mouse pointer
};

class GameOver final : public engine::UiCanvas {
public:
    static constexpr int LAYER = 60;
    static constexpr double TUNE_DB = -3.0;

    GameOver();
    ~GameOver() override;

    GameOverLinks links;  // set before start
    std::string reason;
    std::string last_cause;
    engine::Json stats = engine::Json::object();

    // Builds the screen, the camera, hides the other layers, fades the music
    // and starts the tune.
    void start(const std::string& why, const std::string& cause, const engine::Json& hero_stats);
    // The report's text ("[b]" marks bold), from what start was given.
    std::string report() const;

    double clock() const { return _t; }
    bool panel_open() const { return _panel != nullptr; }
    bool tune_playing() const;
    engine::Camera3D* camera() const { return _camera; }
    engine::Label* title_label() const { return _title; }
    engine::Button* menu_button() const { return _menu_btn; }
    void to_menu();

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double delta_seconds) override;

private:
    void _build();
    void _build_camera();
    void _hide_layers();
    void _show_panel();
    void _apply(const GameOverFrame& f);
    void _set_grey(double amt);

    double _t = 0.0;
    bool _started = false;
    bool _leaving = false;
    engine::Control* _root = nullptr;
    engine::ColorRect* _edges = nullptr;
    std::shared_ptr<engine::ShaderMaterial> _edges_mat;
    engine::ColorRect* _veil = nullptr;
    engine::Label* _title = nullptr;
    engine::Label* _reason = nullptr;
    engine::Panel* _panel = nullptr;
    engine::Button* _menu_btn = nullptr;
    double _panel_t = 0.0;
    engine::Camera3D* _camera = nullptr;
    GameOverCamera _path;
    std::vector<engine::NodeRef> _hidden;
    std::unique_ptr<engine::WorkerPool> _pool;
    FarewellTune _tune;
    std::unique_ptr<engine::AudioPlayer> _tune_player;
    struct Fading {
        engine::AudioPlayer* player;
        double from_db;
    };
    std::vector<Fading> _fading;
    engine::NodeRef _music_node;
    double _fade_t = 0.0;
    size_t _input_connection = 0;
    engine::Input* _connected_input = nullptr;
};
