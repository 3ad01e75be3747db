// The hero's body and aim on screen: the vitals bar (vitals_bar.h), the burn
// veil, the crosshair, the mining strip and the rifle's scope.
#include "engine/render/shader_material.h"
#include "engine/ui/color_rect.h"
#include "ui/hud.h"
#include "ui/hud_shaders.h"

using engine::Control;

// Takes half the size: (10, 1) gives a centred bar of 20 by 2 px. Each call adds one more bar.
void HUD::_add_crosshair(glm::vec2 half) {
    auto* bar = _root->make_child<engine::ColorRect>("Crosshair", glm::vec4(1, 1, 1, 0.85f));
    bar->set_around({0.5f, 0.5f}, -half, half);
    bar->mouse_filter = engine::MouseFilter::IGNORE;
}

// The left end is fixed at -40, so right alone sets the length: 40 gives 80 px, -40 gives none.
engine::ColorRect* HUD::_mine_strip(glm::vec4 color, float right) {
    auto* strip = _root->make_child<engine::ColorRect>("MineStrip", color);
    strip->set_around({0.5f, 0.5f}, {-40.0f, 26.0f}, {right, 32.0f});
    strip->mouse_filter = engine::MouseFilter::IGNORE;
    strip->visible = false;
    return strip;
}

void HUD::set_vitals(double health, double hunger) { _vitals.set_vitals(health, hunger); }

void HUD::set_toxin(double value, bool nausea) { _vitals.set_toxin(value, nausea, _clock_s); }

void HUD::_build_burn_veil() {
    _burn_mat = std::make_shared<engine::ShaderMaterial>(HudShaders::burn());
    _burn_mat->set_param("amount", 0.0f);
    _burn_veil = HudShaders::full_screen(_root, "BurnVeil", _burn_mat);
    _burn_veil->visible = false;
}

// Compares with the last value applied, not the last one passed, so slow changes add up: after
// 0.500, 0.505 is skipped but 0.511 is applied.
void HUD::set_burn(double k) {
    if (!_burn_veil || std::abs(k - _burn_k) < 0.01) return;
    _burn_k = k;
    _burn_veil->visible = k > 0.01;
    _burn_mat->set_param("amount", float(k));
}

// The overlay is built on the first call that turns it on; turning it off before then does
// nothing.
void HUD::show_scope(bool on) {
    if (on && !_scope) {
        _scope_mat = std::make_shared<engine::ShaderMaterial>(HudShaders::scope());
        Control* parent = _root;
        _scope = parent ? HudShaders::full_screen(parent, "Scope", _scope_mat) : nullptr;
        if (!_scope) {
            _scope = make_child<engine::ColorRect>("Scope");
            _scope->set_full_rect();
            _scope->mouse_filter = engine::MouseFilter::IGNORE;
            _scope->material = _scope_mat;
        }
        // Placed ahead of the parent's other children.
        _scope->get_node("..")->move_child(_scope, 0);
        _scope->resized.connect(alive_token(), [this] { _scope_aspect(); });
        update_layout();
        _scope_aspect();
    }
    if (!_scope) return;
    _scope->visible = on;
    if (on) _scope_aspect();
}

// Skips a rect without height, which would divide by zero; a 1920 by 1080 rect gives about 1.78.
void HUD::_scope_aspect() {
    if (!_scope || _scope->size().y <= 0.0f) return;
    _scope_mat->set_param("aspect", _scope->size().x / _scope->size().y);
}
