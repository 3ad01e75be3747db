/*
 * Checks the settings menu's logic without drawing it: how a stored number becomes a slider
 * position, a label and a stored value again, and which rows a page shows. The last test steps the
 * credits by hand, passing seconds, end position and current position.
 */
#include "frontend/settings_rows.h"

#include <gtest/gtest.h>

namespace {

const SettingsRow& row(std::string_view key) {
    for (const SettingsRow& r : SettingsRows::rows())
        if (r.key == key) return r;
    // A mistyped key fails the test at once instead of comparing some other row.
    throw std::runtime_error("no row");
}

}  // namespace

TEST(SettingsRows, start_values_clamp_and_snap) {
    struct Case {
        const char* key;
        double stored, want;
    };
    // Values outside the range go to its nearer end (5.0 to 3.0, 0.4 to 1.0), others to the
    // nearest step (2.3 to 2.5), and values already on a step stay.
    const Case cases[] = {{"voice_volume", 5.0, 3.0},  {"mic_gain", 0.4, 1.0},     {"mic_gain", 2.3, 2.5},
                          {"render_distance", 7.4, 7}, {"master_volume", 0.0, 0.0}, {"brightness", 1.15, 1.15},
                          {"look_sens", 2.05, 2.05}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_NEAR(SettingsRows::start_value(row(c.key), c.stored), c.want, 1e-9);
    }
}

TEST(SettingsRows, labels) {
    // 1.15 * 100 is slightly below 115 in doubles, so a label that cut the fraction would show
    // 114%.
    EXPECT_EQ(SettingsRows::label(row("brightness"), 1.15), "Яркость: 115%");
    EXPECT_EQ(SettingsRows::label(row("look_sens"), 2.05), "Чувствительность обзора: 205%");
    EXPECT_EQ(SettingsRows::label(row("mic_gain"), 2.5), "Громкость микрофона: ×2.5");
    EXPECT_EQ(SettingsRows::label(row("render_distance"), 9.0), "Дальность прорисовки: 9");
}

TEST(SettingsRows, touch_rows_only_with_touch) {
    EXPECT_EQ(SettingsRows::page(SettingsTab::CONTROLS, false).size(), 1u);
    EXPECT_EQ(SettingsRows::page(SettingsTab::CONTROLS, true).size(), 5u);
    EXPECT_EQ(SettingsRows::page(SettingsTab::SOUND, false).size(), 4u);
}

TEST(SettingsRows, render_distance_is_stored_whole) {
    const auto file = std::filesystem::temp_directory_path() / ("lv_rows_" + std::to_string(::getpid()) + ".cfg");
    Settings s(file, false);
    SettingsRows::store(s, row("render_distance"), 6.0);
    SettingsRows::store(s, row("voice_volume"), 3.0);
    // No save_all() is called here, so store() itself must have written the file.
    Settings back(file, false);
    EXPECT_TRUE(std::holds_alternative<int64_t>(*back.get_v("render_distance")));
    EXPECT_EQ(back.get_real("voice_volume", 0.0), 3.0);
    std::filesystem::remove(file);
}

TEST(CreditsRoll, rolls_holds_and_wraps) {
    CreditsRoll r;
    r.enter();
    EXPECT_EQ(r.step(1.0, 100.0, 0.0), 26);
    r.touched();
    EXPECT_EQ(r.step(1.0, 100.0, 60.0), 60) << "held: follows the hand";
    EXPECT_EQ(r.step(2.5, 100.0, 60.0), 60);
    // The pause is used up by the 3.5 seconds above, so 60 + 26 gives 86.
    EXPECT_EQ(r.step(1.0, 100.0, 60.0), 86) << "rolls on from where the user left it";
    // 86 + 26 would be 112, past the end at 100.
    EXPECT_EQ(r.step(1.0, 100.0, 86.0), 0) << "after the end it starts again";
}
