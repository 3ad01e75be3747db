#pragma once
// The boot scene's decisions: which way the process runs, the order of the
// intro videos (a missing one is skipped), the cover fit of a video on the
// screen, and changing to the menu at most once. The loading cover's bar and
// fade as a function of its time. Pure state, no window.
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

enum class BootRole { SERVER, BOT, PLAYER };

// Scale and place of a video that fills the screen, cut on one axis.
struct CoverFit {
    double scale = 1.0;
    glm::dvec2 size{0.0};    // the shown size, at least the screen's
    glm::dvec2 offset{0.0};  // top-left corner; negative on the cut axis
};

class BootRules {
public:
    static constexpr std::string_view INTRO = "video/intro.ogv";

    // The dedicated server's network node, then "--bot" among the user arguments.
    static BootRole role(bool dedicated_server, std::span<const std::string> user_args);
    // A frame 0 pixels wide counts as 1920 × 1080.
    static CoverFit cover(const glm::dvec2& screen, const glm::dvec2& frame);
};

// The boot scene's state: the next video and whether it has switched.
class BootFlow {
public:
    // exists: whether a video asset is there.
    BootFlow(std::span<const std::string_view> videos, std::function<bool(std::string_view)> exists);

    // A server or bot process never goes on.
    void hold() { _switched = true; }
    // The next video to play, or "" when every video was played: go to the menu.
    std::string next_video();
    // Any key, click or touch, or the last video's end: true the first time
    // only (then the caller changes to the menu).
    bool go_to_menu();
    bool switched() const { return _switched; }

private:
    std::span<const std::string_view> _videos;
    std::function<bool(std::string_view)> _exists;
    size_t _next = 0;
    bool _switched = false;
};

// The loading cover: a bar that fills in min_duration, then a 0.35 s fade.
struct LoadingCoverState {
    static constexpr double FADE = 0.35;
    double min_duration = 5.0;
    double elapsed = 0.0;

    void advance(double dt) { elapsed += dt; }
    double bar() const;       // 0..100
    double opacity() const;   // 1 until the bar is full, then down to 0
    bool gone() const { return elapsed >= min_duration + FADE; }
};
