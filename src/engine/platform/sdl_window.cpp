/*
 * Opens an SDL window with an OpenGL context, condenses SDL's event queue into flags, and clears
 * or reads back the window's framebuffer. open() acquires the video subsystem, the window and the
 * context in that order, and the destructor releases them in reverse, also after a partly failed
 * open. clear() and read_pixels() use whichever GL context is current on the calling thread, so
 * this window's must be.
 */
#include "engine/platform/sdl_window.h"

// epoxy must come before any other GL header.
#include <epoxy/gl.h>

#include "engine/core/log.h"

namespace engine {

std::unique_ptr<Window> create_sdl_window(const WindowConfig& config) { return SdlWindow::open(config); }

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowConfig& config) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log_error(strf("[window] cannot start video: %s", SDL_GetError()));
        return nullptr;
    }
    // SDL reads these attributes while creating the window and the context, so they must be set
    // before either call.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // From here on the object owns the subsystem reference, so an early return cleans up through
    // the destructor. The constructor is private, which rules out make_unique.
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->_window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                  config.height, flags);
    if (!w->_window) {
        log_error(strf("[window] cannot open a window: %s", SDL_GetError()));
        return nullptr;
    }
    w->_context = SDL_GL_CreateContext(w->_window);
    if (!w->_context) {
        log_error(strf("[window] no OpenGL 3.3 core context: %s", SDL_GetError()));
        return nullptr;
    }
    // The swap interval and the glGetString calls below act on the current context.
    SDL_GL_MakeCurrent(w->_window, w->_context);
    SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
    log_info(strf("[window] %s, %s", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                  reinterpret_cast<const char*>(glGetString(GL_VERSION))));
    return w;
}

SdlWindow::~SdlWindow() {
    // The context goes before the window it was made for. Either handle is null when open()
    // stopped early. SDL counts subsystem references, so other holders keep theirs.
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 SdlWindow::size() const {
    int w = 0, h = 0;
    // This is the size in pixels, as glViewport and glReadPixels need. On a high-DPI display an
    // 800x600 window may have a 1600x1200 drawable.
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return {w, h};
}

WindowEvents SdlWindow::poll_events() {
    WindowEvents out;
    SDL_Event e;
    // Drains the queue, so repeated events fold into one flag: after several resizes the caller
    // sees resized once and asks size() for the latest. Losing and regaining focus within one poll
    // sets both flags, without their order.
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) out.close_requested = true;
        if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) out.focus_lost = true;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) out.focus_gained = true;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) out.resized = true;
            // SDL also sends SDL_QUIT when the last window closes; both lead to the same flag.
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) out.close_requested = true;
        }
        // Runs synchronously inside the poll, so the hook has seen these events by the time the
        // flags are returned.
        if (_hook) _hook(e);
    }
    return out;
}

void SdlWindow::swap() { SDL_GL_SwapWindow(_window); }

void SdlWindow::set_title(const std::string& title) { SDL_SetWindowTitle(_window, title.c_str()); }

void SdlWindow::set_mouse_captured(bool captured) { SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE); }

bool SdlWindow::has_touch_screen() const { return SDL_GetNumTouchDevices() > 0; }

void SdlWindow::clear(const glm::vec4& c) {
    const glm::ivec2 s = size();
    // Drops any offscreen target so that the clear reaches the window. The binding and the
    // full-window viewport stay set for the drawing that follows.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, s.x, s.y);
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

std::vector<unsigned char> SdlWindow::read_pixels() {
    const glm::ivec2 s = size();
    std::vector<unsigned char> rows(size_t(s.x) * size_t(s.y) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The frame must be read after drawing and before swap(), which leaves the back buffer's
    // contents undefined.
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, s.x, s.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom row first; callers want the top row first.
    const size_t stride = size_t(s.x) * 4;
    std::vector<unsigned char> flipped(rows.size());
    // With a height of 3, output rows 0, 1, 2 come from GL rows 2, 1, 0.
    for (int y = 0; y < s.y; ++y)
        std::copy_n(rows.data() + size_t(s.y - 1 - y) * stride, stride, flipped.data() + size_t(y) * stride);
    return flipped;
}

}  // namespace engine
