#pragma once
// The sleep veil's clock: a black screen with a growing row of Z letters over
// the short offline sleep in a bed. Fully black until the last half second,
// then it fades while the letters stay. The HUD shows what this answers.
#include <string>

class SleepVeil {
public:
    void start_sleep(double seconds);
    void update_sleep(double delta);
    bool shown() const { return _shown; }
    const std::string& text() const { return _text; }
    double veil_alpha() const;

private:
    double _sleep_t = 0.0;
    bool _shown = false;
    std::string _text;
};
