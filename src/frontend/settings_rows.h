#pragma once
// The rows of the settings panel as data: which key each slider or check box
// edits, its range, step and label form; the value a slider starts from and
// the label it shows. The panel stores every slider's clamped, stepped value
// back when it is built and on each change.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/settings.h"

enum class SettingsTab { SOUND, GRAPHICS, CONTROLS };
enum class SliderLabel { PERCENT, FACTOR, WHOLE };

struct SettingsRow {
    SettingsTab tab;
    std::string_view label;
    std::string_view key;
    bool check;      // a check box; else a slider
    bool touch_only; // shown only on phones and touch screens
    double min, max, step;
    SliderLabel form;
};

class SettingsRows {
public:
    static std::span<const SettingsRow> rows();
    // The rows of a tab, the touch rows only when touch is on.
    static std::vector<SettingsRow> page(SettingsTab tab, bool touch);
    // The stored value clamped into the range and snapped to a step from the minimum.
    static double start_value(const SettingsRow& row, double stored);
    static std::string label(const SettingsRow& row, double v);
    // Stores v (render_distance as an integer), applies nothing, saves the file.
    static void store(Settings& settings, const SettingsRow& row, double v);
};

// The credits roll: 26 px/s, held for 3 s after the user touches it.
class CreditsRoll {
public:
    static constexpr double CREDITS_SPEED = 26.0;
    static constexpr double HOLD = 3.0;

    void enter() { _pos = 0.0, _hold = 0.0; }
    void touched() { _hold = HOLD; }
    // One frame; returns the whole-pixel scroll to show. While held the roll
    // follows the user's own scroll.
    int step(double dt, double range, double current_scroll);
    double position() const { return _pos; }

private:
    double _pos = 0.0;
    double _hold = 0.0;
};
