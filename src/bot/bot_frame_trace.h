#pragma once
// BotFrameTrace: where a long bot frame went. Off unless the environment
// names a limit in milliseconds (LV_BOT_FRAME_TRACE=100); then the bot's
// own work is timed in named, nested sections, and every frame whose gap
// from the last one reaches the limit is written to the bot's log with the
// sections that took longest. A frame whose sections are small was long
// outside the bot (the game's tree, physics catching up, the machine).
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class BotFrameTrace {
public:
    using Clock = std::function<double()>;  // milliseconds of a steady clock
    static constexpr const char* ENV = "LV_BOT_FRAME_TRACE";
    static constexpr size_t SHOWN = 8;

    BotFrameTrace() = default;
    BotFrameTrace(double limit_ms, Clock clock) : _limit(limit_ms), _clock(std::move(clock)) {}
    // The limit the environment names; 0 (off) without one or for nonsense.
    static double limit_from_env();

    bool on() const { return _limit > 0.0 && _clock != nullptr; }

    // Times its own life as a section inside the sections open when it was made.
    class Scope {
    public:
        Scope(BotFrameTrace& trace, std::string_view name);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        BotFrameTrace* _t = nullptr;
        double _t0 = 0.0;
    };

    // Ends a frame that was `gap_ms` from the last: the line to log when it
    // reached the limit (with `outside`, what the caller knows of the rest),
    // else empty. The sections start afresh either way.
    std::string end_frame(double gap_ms, const std::string& outside = {});

private:
    void _open(std::string_view name);
    void _close(double ms);

    double _limit = 0.0;
    Clock _clock;
    std::string _path;               // the open sections, "think>build>path"
    std::vector<size_t> _marks;      // where each open section's name starts in _path
    std::vector<std::pair<std::string, double>> _spent;  // this frame, per path
};
