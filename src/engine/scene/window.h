#pragma once
// The game window and its OpenGL 3.3 core context. Only the client makes one;
// the server, bots and tests run with NullWindow or none at all.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct WindowConfig {
    std::string title = "Lumivarden";
    int width = 1280;
    int height = 720;
    bool vsync = true;
    bool resizable = true;
    bool hidden = false;  // tests render without showing the window
};

// What one poll of the window's events reported. Raw input events reach the
// input layer through the hook below.
struct WindowEvents {
    bool close_requested = false;
    bool focus_lost = false;
    bool focus_gained = false;
    bool resized = false;
};

class Window {
public:
    virtual ~Window() = default;
    virtual bool has_gl() const = 0;
    virtual glm::ivec2 size() const = 0;   // drawable size in pixels
    virtual WindowEvents poll_events() = 0;
    virtual void swap() = 0;
    virtual void set_title(const std::string& title) = 0;
    virtual void set_mouse_captured(bool captured) = 0;
    // The platform reports a touch screen (the on-screen controls are then
    // built). Optional: a window without touch input answers no.
    virtual bool has_touch_screen() const { return false; }
    // Clears the colour buffer of the default framebuffer (no-op without GL).
    virtual void clear(const glm::vec4& rgba) = 0;
    // RGBA8 rows, top row first; empty without GL.
    virtual std::vector<unsigned char> read_pixels() = 0;
};

// Opens a real window with a GL 3.3 core context; nullptr (with an error
// logged) when no display or no such context is available.
std::unique_ptr<Window> create_sdl_window(const WindowConfig& config);

class NullWindow final : public Window {
public:
    explicit NullWindow(glm::ivec2 size = {1280, 720}) : _size(size) {}
    bool has_gl() const override { return false; }
    glm::ivec2 size() const override { return _size; }
    WindowEvents poll_events() override {
        WindowEvents e;
        e.close_requested = _close;
        return e;
    }
    void swap() override { ++_swaps; }
    void set_title(const std::string&) override {}
    void set_mouse_captured(bool) override {}
    void clear(const glm::vec4&) override {}
    std::vector<unsigned char> read_pixels() override { return {}; }
    void request_close() { _close = true; }
    int swap_count() const { return _swaps; }

private:
    glm::ivec2 _size;
    bool _close = false;
    int _swaps = 0;
};

}  // namespace engine
