// The hero's body and aim on screen: hearts and food, the toxin bar and haze,
// the burn veil, the crosshair, the mining strip and the rifle's scope.
#include <algorithm>

#include "engine/files/user_paths.h"
#include "engine/render/shader_material.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "ui/hud.h"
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

engine::ColorRect* full_screen(Control* parent, std::string name, const std::shared_ptr<engine::ShaderMaterial>& mat) {
    auto* r = parent->make_child<engine::ColorRect>(std::move(name));
    r->set_full_rect();
    r->mouse_filter = engine::MouseFilter::IGNORE;
    r->material = mat;
    return r;
}

}  // namespace

void HUD::_add_crosshair(glm::vec2 half) {
    auto* bar = _root->make_child<engine::ColorRect>("Crosshair", glm::vec4(1, 1, 1, 0.85f));
    bar->set_around({0.5f, 0.5f}, -half, half);
    bar->mouse_filter = engine::MouseFilter::IGNORE;
}

engine::ColorRect* HUD::_mine_strip(glm::vec4 color, float right) {
    auto* strip = _root->make_child<engine::ColorRect>("MineStrip", color);
    strip->set_around({0.5f, 0.5f}, {-40.0f, 26.0f}, {right, 32.0f});
    strip->mouse_filter = engine::MouseFilter::IGNORE;
    strip->visible = false;
    return strip;
}

void HUD::_build_vitals() {
    const std::filesystem::path heart = engine::resource_path("sprayts/heart.png");
    const std::filesystem::path food = engine::resource_path("sprayts/food.png");
    const double fills[3] = {0.0, 0.5, 1.0};
    for (int k = 0; k < 3; ++k) {
        _tex_heart[size_t(k)] = icon_texture(HudIcons::heart_image(fills[k], heart));
        _tex_food[size_t(k)] = icon_texture(HudIcons::food_image(fills[k], food));
    }
    auto* rows = _root->make_child<Control>("Vitals");
    rows->mouse_filter = engine::MouseFilter::IGNORE;
    rows->set_around({0.5f, 1.0f}, {-BELT_W / 2, -96.0f}, {BELT_W / 2, -74.0f});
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
        f->set_rect({BELT_W - 10 * ICON_PITCH + float(i) * ICON_PITCH, 0.0f}, {ICON, ICON});
        f->set_texture(_tex_food[2]);
        _foods.push_back(f);
    }

    auto* bar = _root->make_child<engine::ColorRect>("ToxinBar", glm::vec4(0.04f, 0.05f, 0.04f, 0.7f));
    bar->set_around({0.5f, 1.0f}, {BELT_W / 2 - TOXIN_W, -109.0f}, {BELT_W / 2, -100.0f});
    bar->mouse_filter = engine::MouseFilter::IGNORE;
    bar->visible = false;
    _toxin_bar = bar;
    _toxin_fill = bar->make_child<engine::ColorRect>("Fill", TOXIN_GREEN);
    _toxin_fill->set_rect({1, 1}, {0, 7});
    _toxin_fill->mouse_filter = engine::MouseFilter::IGNORE;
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

void HUD::_fill_row(const std::vector<engine::TextureRect*>& row,
                    const std::array<std::shared_ptr<engine::Texture>, 3>& tex, double value) {
    for (size_t i = 0; i < row.size(); ++i) {
        const double left = value - 2.0 * double(i);
        row[i]->set_texture(tex[left >= 1.5 ? 2 : left >= 0.5 ? 1 : 0]);
    }
}

void HUD::set_vitals(double health, double hunger) {
    _health = health;
    _hunger = hunger;
    _fill_row(_hearts, _tex_heart, health);
    _fill_row(_foods, _tex_food, hunger);
}

void HUD::set_toxin(double value, bool nausea) {
    if (!_toxin_bar) return;
    _toxin_bar->visible = value > 0.5;
    _toxin_fill->offset_right = _toxin_fill->offset_left + float((TOXIN_W - 2.0) * std::clamp(value / 100.0, 0.0, 1.0));
    _toxin_fill->set_color(value < 40.0 ? TOXIN_GREEN : value < 70.0 ? TOXIN_YELLOW : TOXIN_RED);
    if (nausea && !_haze) {
        _haze_mat = std::make_shared<engine::ShaderMaterial>(HudShaders::haze());
        _haze = full_screen(_root, "ToxinHaze", _haze_mat);
        _root->move_child(_haze, 0);
    }
    if (!_haze) return;
    _haze->visible = nausea;
    if (!nausea) return;
    _haze_mat->set_param("strength", float(std::clamp((value - 30.0) / 70.0, 0.25, 0.85)));
    _haze_mat->set_param("t", float(_clock_s));
}

void HUD::_build_burn_veil() {
    _burn_mat = std::make_shared<engine::ShaderMaterial>(HudShaders::burn());
    _burn_mat->set_param("amount", 0.0f);
    _burn_veil = full_screen(_root, "BurnVeil", _burn_mat);
    _burn_veil->visible = false;
}

void HUD::set_burn(double k) {
    if (!_burn_veil || std::abs(k - _burn_k) < 0.01) return;
    _burn_k = k;
    _burn_veil->visible = k > 0.01;
    _burn_mat->set_param("amount", float(k));
}

void HUD::show_scope(bool on) {
    if (on && !_scope) {
        _scope_mat = std::make_shared<engine::ShaderMaterial>(HudShaders::scope());
        Control* parent = _root;
        _scope = parent ? full_screen(parent, "Scope", _scope_mat) : nullptr;
        if (!_scope) {
            _scope = make_child<engine::ColorRect>("Scope");
            _scope->set_full_rect();
            _scope->mouse_filter = engine::MouseFilter::IGNORE;
            _scope->material = _scope_mat;
        }
        _scope->get_node("..")->move_child(_scope, 0);
        _scope->resized.connect(alive_token(), [this] { _scope_aspect(); });
        update_layout();
        _scope_aspect();
    }
    if (!_scope) return;
    _scope->visible = on;
    if (on) _scope_aspect();
}

void HUD::_scope_aspect() {
    if (!_scope || _scope->size().y <= 0.0f) return;
    _scope_mat->set_param("aspect", _scope->size().x / _scope->size().y);
}
