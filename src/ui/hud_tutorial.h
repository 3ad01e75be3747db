#pragma once
// What the pause menu asks of a running tutorial: its progress line, its two
// commands by name, leaving, and its own overlay (hidden under the menu).
// The Tutorial node implements it.
#include <string>
#include <string_view>

namespace engine {
class Node;
}

class HudTutorial {
public:
    virtual ~HudTutorial() = default;
    virtual std::string pause_note() const = 0;
    // "repeat_hint" or "restart_all"; a name the tutorial has no command for does nothing.
    virtual void run_command(std::string_view what) = 0;
    // Switches the tutorial off, unpauses the tree and opens the main menu.
    virtual void leave() = 0;
    virtual engine::Node* overlay() const = 0;
};
