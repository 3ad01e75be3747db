/*
 * Turns the hero's numbers into screen controls under one root. build makes the pictures and
 * controls and keeps pointers to them; set_vitals then swaps textures in the two icon rows, and
 * set_toxin sizes and colours the bar and drives the haze. build has to run first, since the
 * setters find empty rows or a null bar before it and change nothing on screen.
 */
#include "ui/vitals_bar.h"

#include <algorithm>

#include "engine/files/user_paths.h"
#include "engine/render/shader_material.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "ui/hud_icons.h"
#include "ui/hud_shaders.h"

using engine::Control;

namespace {
constexpr float ICON = 22.0f;
constexpr float ICON_PITCH = 24.0f;
constexpr float TOXIN_W = 240.0f;
constexpr glm::vec4 TOXIN_GREEN{0.55f, 0.85f, 0.25f, 1.0f};
constexpr glm::vec4 TOXIN_YELLOW{0.85f, 0.75f, 0.2f, 1.0f};
constexpr glm::vec4 TOXIN_RED{0.85f, 0.22f, 0.2f, 1.0f};

std::shared_ptr<engine::Texture> icon_texture(engine::Image img) {
    return std::make_shared<engine::Texture>(std::move(img), engine::TextureOptions{.filter = engine::TextureFilter::Nearest});
}

// Two points an icon: whole from 1.5 left, half from 0.5.
void fill_row(const std::vector<engine::TextureRect*>& row, const VitalsBar::Icons& tex, double value) {
    for (size_t i = 0; i < row.size(); ++i) {
        const double left = value - 2.0 * double(i);
        row[i]->set_texture(tex[left >= 1.5 ? 2 : left >= 0.5 ? 1 : 0]);
    }
}

}  // namespace

// Meant to run once: the icons are appended to rows that are not cleared here.
void VitalsBar::build(Control* root, float belt_w) {
    _root = root;
    const std::filesystem::path heart = engine::resource_path("sprayts/heart.png");
    const std::filesystem::path food = engine::resource_path("sprayts/food.png");
    // The order fixes the texture indices fill_row picks: 0 empty, 1 half, 2 whole.
    const double fills[3] = {0.0, 0.5, 1.0};
    for (int k = 0; k < 3; ++k) {
        _tex_heart[size_t(k)] = icon_texture(HudIcons::heart_image(fills[k], heart));
        _tex_food[size_t(k)] = icon_texture(HudIcons::food_image(fills[k], food));
    }
    auto* rows = root->make_child<Control>("Vitals");
    rows->mouse_filter = engine::MouseFilter::IGNORE;
    rows->set_around({0.5f, 1.0f}, {-belt_w / 2, -96.0f}, {belt_w / 2, -74.0f});
    for (int i = 0; i < 10; ++i) {
        auto* h = rows->make_child<engine::TextureRect>("Heart");
        h->nearest = true;
        h->set_rect({float(i) * ICON_PITCH, 0.0f}, {ICON, ICON});
        h->set_texture(_tex_heart[2]);
        _hearts.push_back(h);
    }
    for (int i = 0; i < 10; ++i) {
        auto* f = rows->make_child<engine::TextureRect>("Food");
        f->nearest = true;
        // The food row is set from the right: its ten pitches end at the belt's right edge, so the
        // last icon stops 2 short of it.
        f->set_rect({belt_w - 10 * ICON_PITCH + float(i) * ICON_PITCH, 0.0f}, {ICON, ICON});
        f->set_texture(_tex_food[2]);
        _foods.push_back(f);
    }

    auto* bar = root->make_child<engine::ColorRect>("ToxinBar", glm::vec4(0.04f, 0.05f, 0.04f, 0.7f));
    bar->set_around({0.5f, 1.0f}, {belt_w / 2 - TOXIN_W, -109.0f}, {belt_w / 2, -100.0f});
    bar->mouse_filter = engine::MouseFilter::IGNORE;
    bar->visible = false;
    _toxin_bar = bar;
    _toxin_fill = bar->make_child<engine::ColorRect>("Fill", TOXIN_GREEN);
    // Starts with no width; the inset of 1 leaves a border inside the 9 high bar.
    _toxin_fill->set_rect({1, 1}, {0, 7});
    _toxin_fill->mouse_filter = engine::MouseFilter::IGNORE;
    // The marks stand where set_toxin changes the colour, at 40 and 70 of 100, measured over the
    // same inner width as the fill.
    for (float at : {0.4f, 0.7f}) {
        auto* mark = bar->make_child<engine::ColorRect>("Mark", glm::vec4(1, 1, 1, 0.55f));
        mark->set_rect({1.0f + at * (TOXIN_W - 2.0f), 0.0f}, {1, 9});
        mark->mouse_filter = engine::MouseFilter::IGNORE;
    }
    auto* skull = bar->make_child<engine::Label>("Skull", "☠");
    skull->font_size = 13;
    skull->color = {0.75f, 0.95f, 0.55f, 1.0f};
    skull->set_rect({-16, -6}, {16, 18});
}

void VitalsBar::set_vitals(double health, double hunger) {
    _health = health;
    _hunger = hunger;
    fill_row(_hearts, _tex_heart, health);
    fill_row(_foods, _tex_food, hunger);
}

void VitalsBar::set_toxin(double value, bool nausea, double clock_s) {
    if (!_toxin_bar) return;
    _toxin_bar->visible = value > 0.5;
    // The inner width is 238, so a value of 50 gives a fill 119 wide.
    _toxin_fill->offset_right = _toxin_fill->offset_left + float((TOXIN_W - 2.0) * std::clamp(value / 100.0, 0.0, 1.0));
    _toxin_fill->set_color(value < 40.0 ? TOXIN_GREEN : value < 70.0 ? TOXIN_YELLOW : TOXIN_RED);
    // The haze is made at the first nausea and then kept and hidden. It becomes the root's first
    // child, ahead of the HUD's other controls.
    if (nausea && !_haze) {
        _haze_mat = std::make_shared<engine::ShaderMaterial>(HudShaders::haze());
        _haze = HudShaders::full_screen(_root, "ToxinHaze", _haze_mat);
        _root->move_child(_haze, 0);
    }
    if (!_haze) return;
    _haze->visible = nausea;
    if (!nausea) return;
    // A value of 65 gives 0.5. The clamp holds 0.25 up to 47.5, so nausea shows even at low toxin,
    // and 0.85 from 89.5 up.
    _haze_mat->set_param("strength", float(std::clamp((value - 30.0) / 70.0, 0.25, 0.85)));
    _haze_mat->set_param("t", float(clock_s));
}

// The toxin bar and haze are left alone, and set_vitals keeps updating the hidden icons.
void VitalsBar::hide_rows(bool on) {
    for (engine::TextureRect* h : _hearts) h->visible = !on;
    for (engine::TextureRect* f : _foods) f->visible = !on;
}
