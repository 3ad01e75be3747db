#pragma once
// The HUD's in-game settings panel: sound, picture and controls under three
// tabs, each row a slider or a check box bound to one setting. A change is
// stored at once and handed to the hero to apply live. It owns its controls;
// the HUD builds it and swaps it with the pause menu.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/files/key_file.h"

namespace engine {
class Button;
class CheckBox;
class Control;
class HSlider;
class Label;
class Panel;
}  // namespace engine

class HUD;

class SettingsPanel {
public:
    explicit SettingsPanel(HUD& hud);
    SettingsPanel(const SettingsPanel&) = delete;
    SettingsPanel& operator=(const SettingsPanel&) = delete;

    // Builds the hidden panel under root; touch_rows adds the on-screen
    // buttons' rows to the controls tab.
    void build(engine::Control* root, bool touch_rows);
    // Shows it on the tab last chosen, or hides it.
    void show(bool on);
    // "audio", "video" or "control".
    void tab(std::string_view which);
    // Stores one changed setting and applies it.
    void apply(std::string_view key, const engine::KeyValue& value);

    engine::Panel* panel() const { return _gs_panel; }
    const std::vector<std::pair<std::string, engine::Control*>>& pages() const { return _gs_pages; }
    // The sliders, boxes and slider captions by key (null for another kind).
    engine::HSlider* slider(std::string_view key) const;
    engine::CheckBox* check(std::string_view key) const;
    engine::Label* label(std::string_view key) const;

private:
    engine::Control* _gs_slider(std::string_view label, std::string_view key, double lo, double hi, double step);
    engine::Control* _gs_check(std::string_view label, std::string_view key);
    void _gs_slider_label(std::string_view key);

    HUD& _hud;
    engine::Panel* _gs_panel = nullptr;
    std::vector<std::pair<std::string, engine::Control*>> _gs_pages;
    std::vector<std::pair<std::string, engine::Button*>> _gs_tabs;
    std::string _gs_chosen = "video";
    std::vector<std::pair<std::string, engine::Control*>> _gs_rows;  // key -> slider or check box
    std::vector<std::pair<std::string, engine::Label*>> _gs_labels;
    std::vector<std::pair<std::string, std::string>> _gs_names;
    engine::Control* _gs_page = nullptr;
};
