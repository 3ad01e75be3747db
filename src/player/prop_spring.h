#pragma once
// The little spring of a freshly placed prop: its drawn parts squash, stretch
// and settle back to their own scale within a fifth of a second.
#include <glm/vec3.hpp>

namespace engine {
class Node;
}

class PropSpring {
public:
    static constexpr glm::vec3 SQUASH{1.08f, 0.82f, 1.08f};
    static constexpr glm::vec3 STRETCH{0.97f, 1.06f, 0.97f};
    static constexpr double STRETCH_SECONDS = 0.09;
    static constexpr double SETTLE_SECONDS = 0.12;

    // Starts on the next idle moment (a deferred call), so the prop has
    // built its model first. Nothing for a prop outside the scene tree.
    static void play(engine::Node& prop);
};
