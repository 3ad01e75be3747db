#pragma once
// The interface node "HUD", the sibling of the World and the Player. Until the
// panels exist it keeps the notice line: the last notice and how long it
// stays, so refusals and news reach the player's screen code and the tests.
#include <string>
#include <string_view>

#include "engine/scene/node.h"

class HUD final : public engine::Node {
public:
    HUD() : engine::Node("HUD") {}

    // Shows text as the one centred notice line; a new notice replaces it.
    void notify(std::string_view text);
    // Seconds a notice of that many characters stays: 2.5 + 0.055 per
    // character, kept within 4 to 16.
    static double notice_seconds(std::string_view text);

    const std::string& notice() const { return _notice; }
    int notice_count() const { return _count; }

private:
    std::string _notice;
    int _count = 0;
};
