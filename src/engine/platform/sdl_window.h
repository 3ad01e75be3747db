#pragma once
// SDL2 window with an OpenGL 3.3 core context (functions through libepoxy).
#include <functional>

#include <SDL.h>

#include "engine/scene/window.h"

namespace engine {

class SdlWindow final : public Window {
public:
    static std::unique_ptr<SdlWindow> open(const WindowConfig& config);
    ~SdlWindow() override;

    bool has_gl() const override { return true; }
    glm::ivec2 size() const override;
    WindowEvents poll_events() override;
    void swap() override;
    void set_title(const std::string& title) override;
    void set_mouse_captured(bool captured) override;
    bool has_touch_screen() const override;
    void clear(const glm::vec4& rgba) override;
    std::vector<unsigned char> read_pixels() override;

    // Every SDL event also goes here (the input layer installs itself).
    void set_event_hook(std::function<void(const SDL_Event&)> hook) { _hook = std::move(hook); }
    SDL_Window* sdl_window() const { return _window; }

private:
    SdlWindow() = default;
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    std::function<void(const SDL_Event&)> _hook;
};

}  // namespace engine
