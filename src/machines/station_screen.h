#pragma once
// The small screen of a job station: three lines, a bar and three lights,
// decided by one pure function from what the station is doing, and drawn by
// StationScreenParts. The four stations share the rule and differ in their
// words, capacity and light roles.
#include <array>
#include <string>

#include <glm/vec3.hpp>

enum class ScreenKind { FURNACE, STOVE, CUTTER, RECYCLER };

struct ScreenColours {
    static constexpr glm::vec3 TEXT{0.55f, 1.0f, 0.7f};
    static constexpr glm::vec3 TEXT_IDLE{0.32f, 0.62f, 0.42f};
    static constexpr glm::vec3 TEXT_WARN{1.0f, 0.74f, 0.3f};
    static constexpr glm::vec3 LED_OFF{0.18f, 0.18f, 0.2f};
    static constexpr glm::vec3 LED_GREEN{0.25f, 0.95f, 0.35f};
    static constexpr glm::vec3 LED_YELLOW{1.0f, 0.8f, 0.15f};
    static constexpr glm::vec3 LED_RED{0.95f, 0.2f, 0.15f};
    static constexpr glm::vec3 LED_ORANGE{1.0f, 0.52f, 0.12f};
    static constexpr glm::vec3 BAR_BG{0.06f, 0.16f, 0.1f};
};

struct ScreenInput {
    ScreenKind kind = ScreenKind::FURNACE;
    int queue = 0;          // jobs queued, the head included
    int head_item = 0;
    int head_count = 0;
    double head_left = 0.0;
    double head_total = 0.0;
    bool head_blocked = false;
    double burn_left = 0.0;  // the observer countdown
    int ready = 0;           // items in the output box
    bool powered = false;
    bool burning = false;
    bool blink = false;      // this update's blink phase
    // Stove only: the pot or pan on it and its cooking time left (0: none cooking).
    bool pot_is_pan = false;
    double pot_left = 0.0;
};

struct ScreenView {
    std::string text;  // three lines
    glm::vec3 colour = ScreenColours::TEXT;
    double fraction = 0.0;
    std::array<glm::vec3, 3> lights{ScreenColours::LED_OFF, ScreenColours::LED_OFF, ScreenColours::LED_OFF};
};

class StationScreen {
public:
    static int capacity(ScreenKind kind);
    static ScreenView view(const ScreenInput& in);
    // "m:ss" of whole seconds, fractions counted full.
    static std::string clock(double seconds);
};
