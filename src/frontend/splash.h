#pragma once
// Splash: the boot scene, the first scene a player's process opens. It plays
// the intro videos in turn (any key, click or touch skips them; a missing one
// is passed over) and then changes to the main menu, at most once. A
// dedicated server or a bot never shows it: their processes take another
// road before any window exists (see app/main.cpp), and a Splash that finds
// itself in such a process holds still.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/ui_canvas.h"
#include "engine/video/video_player.h"
#include "frontend/boot_rules.h"

namespace engine {
class Input;
class Texture;
class TextureRect;
}  // namespace engine

class Splash final : public engine::UiCanvas {
public:
    static constexpr std::array<std::string_view, 1> VIDEOS = {BootRules::INTRO};

    struct Links {
        BootRole role = BootRole::PLAYER;
        engine::Input* input = nullptr;
        std::function<void()> open_menu;
        std::function<std::unique_ptr<engine::VideoPlayer>()> make_player;
        // Whether a resource exists (the resource folder by default).
        std::function<bool(std::string_view)> exists;
    };

    explicit Splash(Links links);
    ~Splash() override;

    bool switched() const { return _flow.switched(); }
    engine::TextureRect* video() const { return _video; }
    const CoverFit& fit() const { return _fit; }
    void go_to_menu();

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double delta_seconds) override;

private:
    void _play_next();
    void _fit_video();

    Links _links;
    BootFlow _flow;
    std::unique_ptr<engine::VideoPlayer> _player;
    std::shared_ptr<engine::Texture> _texture;
    engine::TextureRect* _video = nullptr;
    CoverFit _fit;
    engine::Input* _connected_input = nullptr;
    size_t _input_connection = 0;
    bool _started = false;
};
