#pragma once
// What the game-over screen shows at t seconds after its start: the camera
// rising above the place of death, the grey fade, the dark veil and the two
// texts. Pure; the screen applies it each frame.
#include <glm/vec3.hpp>

struct GameOverCamera {
    glm::dvec3 start{0.0};
    glm::dvec3 focus{0.0};
    glm::dvec3 up{0.0, 1.0, 0.0};
    glm::dvec3 backward{0.0, 0.0, 1.0};

    // The focus and up from the place of death, the backward direction from
    // the camera's forward flattened across the up.
    static GameOverCamera build(const glm::dvec3& start, const glm::dvec3& forward, const glm::dvec3& focus);
    glm::dvec3 goal() const { return focus + up * 9.0 + backward * 7.0; }
    glm::dvec3 position_at(double t) const;
};

struct GameOverFrame {
    double grey = 0.0;    // the greyscale layer's amt
    double veil = 0.0;    // the dark veil's opacity
    double title = 0.0;   // until the panel opens
    double reason = 0.0;
    bool panel = false;   // the report panel is due
};

class GameOverTimeline {
public:
    static constexpr double FLY_TIME = 10.0;
    static constexpr double TITLE_AT = 2.5;
    static constexpr double PANEL_AT = 7.5;

    static GameOverFrame at(double t);
};
