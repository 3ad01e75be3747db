/*
 * Works out the process role and the video fit from the arguments alone, steps through the video
 * list once, lets the switch to the menu happen once, and turns elapsed time into the loading
 * cover's bar and opacity.
 */
#include "frontend/boot_rules.h"

#include <algorithm>

BootRole BootRules::role(bool dedicated_server, std::span<const std::string> user_args) {
    if (dedicated_server) return BootRole::SERVER;
    if (std::find(user_args.begin(), user_args.end(), "--bot") != user_args.end()) return BootRole::BOT;
    return BootRole::PLAYER;
}

CoverFit BootRules::cover(const glm::dvec2& screen, const glm::dvec2& frame) {
    const glm::dvec2 video = frame.x > 0.0 && frame.y > 0.0 ? frame : glm::dvec2(1920.0, 1080.0);
    CoverFit fit;
    // The larger ratio covers both axes: 1920 × 1080 on a 1600 × 1200 screen takes 1200 / 1080 =
    // 1.111, becomes 2133 × 1200 and starts at x = -266.7.
    fit.scale = std::max(screen.x / video.x, screen.y / video.y);
    fit.size = video * fit.scale;
    fit.offset = (screen - fit.size) * 0.5;
    return fit;
}

BootFlow::BootFlow(std::span<const std::string_view> videos, std::function<bool(std::string_view)> exists)
    : _videos(videos), _exists(std::move(exists)) {}

std::string BootFlow::next_video() {
    while (_next < _videos.size()) {
        const std::string_view v = _videos[_next++];
        // _next has already moved on, so a missing video is not asked for again. Without an exists
        // function every video counts as there.
        if (!_exists || _exists(v)) return std::string(v);
    }
    return {};
}

bool BootFlow::go_to_menu() {
    if (_switched) return false;
    _switched = true;
    return true;
}

double LoadingCoverState::bar() const {
    const double t = min_duration > 0.0 ? std::clamp(elapsed / min_duration, 0.0, 1.0) : 1.0;
    return t * 100.0;
}

double LoadingCoverState::opacity() const {
    if (elapsed < min_duration) return 1.0;
    if (gone()) return 0.0;
    return std::clamp(1.0 - (elapsed - min_duration) / FADE, 0.0, 1.0);
}
