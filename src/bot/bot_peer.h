#pragma once
// One entry of the roster as a bot sees it: another player in the game with
// the last position and facing the server relayed.
#include <string>

#include <glm/vec3.hpp>

struct BotPeer {
    int peer = -1;
    std::string nick;
    glm::dvec3 pos{0.0};
    glm::dvec3 fwd{0.0, 0.0, -1.0};
};
