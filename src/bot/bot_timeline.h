#pragma once
// Where a bot's time goes: seconds per state (its state and mode, as the
// heartbeat names them) over a period, told as one line of the states that
// took longest, so a slow house can be read off the log.
#include <map>
#include <string>
#include <string_view>

class BotTimeline {
public:
    static constexpr double PERIOD = 300.0;  // seconds a summary covers
    static constexpr int SHOWN = 8;          // states named in it

    void add(std::string_view state, double dt_seconds);
    // True once PERIOD seconds were added since the last summary.
    bool due() const { return _total >= PERIOD; }
    // "build 120 с (40 %), goto 90 с (30 %), …", longest first, at most SHOWN.
    std::string summary() const;
    void clear();
    double total_seconds() const { return _total; }

private:
    std::map<std::string, double, std::less<>> _seconds;
    double _total = 0.0;
};
