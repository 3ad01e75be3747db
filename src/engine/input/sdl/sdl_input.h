#pragma once
// Turns SDL events into input events and feeds them to an Input.
#include <optional>

#include <SDL.h>

#include "engine/input/input.h"

namespace engine {

class SdlWindow;

class SdlInput {
public:
    // The input event for an SDL event; nothing for events input ignores.
    // Touch positions are scaled to `window_px`, the window's size in pixels.
    static std::optional<InputEvent> translate(const SDL_Event& e, glm::ivec2 window_px);
    static Key key_of(SDL_Scancode code);
    // Installs the translation as the window's event hook.
    static void install(SdlWindow& window, Input& input);
};

}  // namespace engine
