#pragma once
// The HUD's vitals bar above the belt: ten hearts and ten food icons, each a
// whole, half or empty picture of two points, the toxin bar over the food
// row, and the nausea haze over the whole screen. It owns those controls and
// the last values handed in; the HUD builds it and passes the hero's values on.
#include <array>
#include <memory>
#include <vector>

#include "engine/render/texture.h"

namespace engine {
class ColorRect;
class Control;
class ShaderMaterial;
class TextureRect;
}  // namespace engine

class VitalsBar {
public:
    using Icons = std::array<std::shared_ptr<engine::Texture>, 3>;  // empty, half, whole

    VitalsBar() = default;
    VitalsBar(const VitalsBar&) = delete;
    VitalsBar& operator=(const VitalsBar&) = delete;

    // Builds the rows and the hidden toxin bar under root, `belt_w` wide
    // above the belt.
    void build(engine::Control* root, float belt_w);
    void set_vitals(double health, double hunger);
    // The toxin bar from 0 to 100, and the haze while nauseous; `clock_s`
    // moves the haze.
    void set_toxin(double value, bool nausea, double clock_s);
    // Hearts and food hidden (a pilot's seat shows none).
    void hide_rows(bool on);

    double health() const { return _health; }
    double hunger() const { return _hunger; }
    const std::vector<engine::TextureRect*>& hearts() const { return _hearts; }
    const std::vector<engine::TextureRect*>& foods() const { return _foods; }
    const Icons& heart_icons() const { return _tex_heart; }
    const Icons& food_icons() const { return _tex_food; }
    engine::Control* toxin_bar() const { return _toxin_bar; }
    engine::ColorRect* toxin_fill() const { return _toxin_fill; }
    engine::ColorRect* haze() const { return _haze; }

private:
    engine::Control* _root = nullptr;
    Icons _tex_heart, _tex_food;
    std::vector<engine::TextureRect*> _hearts, _foods;
    engine::Control* _toxin_bar = nullptr;
    engine::ColorRect* _toxin_fill = nullptr;
    engine::ColorRect* _haze = nullptr;
    std::shared_ptr<engine::ShaderMaterial> _haze_mat;
    double _health = 20.0, _hunger = 20.0;
};
