#pragma once
// The client's screens over one scene tree: the game scene, offline or
// online, and the online play screen that leads into it. The main menu calls
// open_online_screen() for "Играть онлайн"; the screen starts the game scene
// once the Net is connected.
#include <functional>

#include "app/world_parts.h"

namespace engine {
class AudioDevice;
class Input;
class Renderer;
class SceneTree;
class Window;
}  // namespace engine
class GameScene;
class Net;
class OnlineScreen;
class Save;
class Settings;
class Sfx;

struct ClientServices {
    engine::SceneTree& tree;
    engine::Window& window;
    engine::Renderer& renderer;
    engine::Input& input;
    engine::AudioDevice* audio;
    Settings& settings;
    Save& save;
    Sfx& sfx;
    Net* net;  // the network node under the root
    WorldPartsSetup parts;
};

class ClientShell {
public:
    explicit ClientShell(ClientServices services) : _s(std::move(services)) {}

    // The game scene, current from the end of this frame (at once when
    // `now`); online when the Net is connected as a client.
    GameScene* start_game(bool now = false);
    // The online play screen as the current scene ("MainMenu", so that the
    // Net reports a refusal to it); `back` is its "Назад".
    OnlineScreen* open_online_screen(std::function<void()> back, bool now = false);

    GameScene* game() const { return _game; }

private:
    ClientServices _s;
    GameScene* _game = nullptr;
};
