/*
 * Describes the settings menu as a constant table of rows and does the arithmetic between a stored
 * value and its slider. page picks the rows for a tab, start_value places the slider, label words
 * it and store writes the result through Settings. The credits scroll position is also advanced
 * here.
 */
#include "frontend/settings_rows.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/log.h"

namespace {

using T = SettingsTab;
using L = SliderLabel;

// Pages show rows in this order. The on/off rows have a range of 0 to 0, so start_value would give
// 0 for them whatever is stored.
constexpr SettingsRow ROWS[] = {
    {T::SOUND, "Общая громкость", "master_volume", false, false, 0.0, 1.0, 0.05, L::PERCENT},
    {T::SOUND, "Громкость музыки", "music_volume", false, false, 0.0, 1.0, 0.05, L::PERCENT},
    {T::SOUND, "Громкость микрофона", "mic_gain", false, false, 1.0, 8.0, 0.5, L::FACTOR},
    {T::SOUND, "Громкость голосов", "voice_volume", false, false, 0.2, 3.0, 0.1, L::PERCENT},
    {T::GRAPHICS, "Дальность прорисовки", "render_distance", false, false, 2.0, 14.0, 1.0, L::WHOLE},
    {T::GRAPHICS, "Масштаб картинки", "render_scale", false, false, 0.25, 1.0, 0.05, L::PERCENT},
    {T::GRAPHICS, "Яркость", "brightness", false, false, 0.6, 1.6, 0.05, L::PERCENT},
    {T::GRAPHICS, "Облака", "clouds", true, false, 0, 0, 0, L::PERCENT},
    {T::GRAPHICS, "Тени", "shadows", true, false, 0, 0, 0, L::PERCENT},
    {T::GRAPHICS, "Показывать FPS", "show_fps", true, false, 0, 0, 0, L::PERCENT},
    {T::CONTROLS, "Кнопки движения", "move_buttons", true, true, 0, 0, 0, L::PERCENT},
    {T::CONTROLS, "Размер кнопок", "btn_scale", false, true, 0.6, 1.6, 0.05, L::PERCENT},
    {T::CONTROLS, "Прозрачность кнопок действий", "btn_alpha", false, true, 0.1, 1.0, 0.05, L::PERCENT},
    {T::CONTROLS, "Прозрачность кнопок движения", "dpad_alpha", false, true, 0.1, 1.0, 0.05, L::PERCENT},
    {T::CONTROLS, "Чувствительность обзора", "look_sens", false, false, 0.3, 3.0, 0.05, L::PERCENT},
};

}  // namespace

std::span<const SettingsRow> SettingsRows::rows() { return ROWS; }

std::vector<SettingsRow> SettingsRows::page(SettingsTab tab, bool touch) {
    std::vector<SettingsRow> out;
    for (const SettingsRow& r : ROWS)
        if (r.tab == tab && (touch || !r.touch_only)) out.push_back(r);
    return out;
}

double SettingsRows::start_value(const SettingsRow& row, double stored) {
    const double v = std::isfinite(stored) ? std::clamp(stored, row.min, row.max) : row.min;
    if (row.step <= 0.0) return v;
    const double snapped = row.min + std::round((v - row.min) / row.step) * row.step;
    // Rounding can land just past the maximum, so the range is applied again.
    return std::clamp(snapped, row.min, row.max);
}

std::string SettingsRows::label(const SettingsRow& row, double v) {
    const std::string name(row.label);
    switch (row.form) {
        case SliderLabel::WHOLE: return engine::strf("%s: %d", name.c_str(), int(std::lround(v)));
        case SliderLabel::FACTOR: return engine::strf("%s: ×%.1f", name.c_str(), v);
        case SliderLabel::PERCENT: break;
    }
    return engine::strf("%s: %d%%", name.c_str(), int(std::lround(v * 100.0)));
}

void SettingsRows::store(Settings& settings, const SettingsRow& row, double v) {
    // Kept as an integer like its default; rounding first stops a slider's 7.9999 from turning
    // into 7.
    if (row.key == "render_distance") settings.set_v(row.key, int64_t(std::lround(v)));
    else settings.set_v(row.key, v);
    settings.save_all();
}

// While the hold lasts, the position follows the actual scroll, so the roll goes on from wherever
// the view was left. At the end of the range it starts over from 0. The fraction stays in _pos, so
// slow steps still add up although whole pixels are returned.
int CreditsRoll::step(double dt, double range, double current_scroll) {
    if (_hold > 0.0) {
        _hold -= dt;
        _pos = current_scroll;
    } else {
        _pos += CREDITS_SPEED * dt;
        if (_pos >= range) _pos = 0.0;
    }
    return int(std::floor(_pos));
}
