/*
 * Builds the label, bar and lamps of a station screen under a parent node, then repaints them from
 * a ScreenView. build has to run first, since apply and set_bar do nothing until the label and bar
 * exist. It keeps a copy of the layout because the bar is placed anew each time its fraction
 * changes. Lamps are recoloured through their material, whether they were made here or handed in
 * from the model.
 */
#include "machines/screen_parts.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/font.h"
#include "engine/render/label_3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"

namespace {

// The right axis stays on x, so a screen can lean only about x. Both vectors must be unit length
// and perpendicular; for the furnace 0.7338² + 0.6794² is about 1.
glm::mat3 tilted(const glm::vec3& up, const glm::vec3& normal) {
    return glm::mat3(glm::vec3(1.0f, 0.0f, 0.0f), up, normal);
}

// Returns a fresh material on each call, so recolouring one quad leaves the others alone. With
// culling off the quad shows from both sides.
std::shared_ptr<engine::StandardMaterial> flat_colour(const glm::vec3& c) {
    auto m = std::make_shared<engine::StandardMaterial>();
    m->state.unshaded = true;
    m->state.cull = engine::CullMode::Disabled;
    m->albedo_color = glm::vec4(c, 1.0f);
    return m;
}

engine::MeshInstance3D* quad(engine::Node3D& parent, const char* name, float w, float h, const glm::vec3& c) {
    auto* mi = parent.make_child<engine::MeshInstance3D>(name);
    mi->mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::quad({w, h}), flat_colour(c));
    mi->cast_shadow = false;
    return mi;
}

}  // namespace

// The values are matched to the fields of ScreenLayout by position, so adding or moving a field
// there means updating each of these lists.
ScreenLayout ScreenLayout::furnace() {
    return {"FurnaceScreen", {0.0f, 1.1283f, 0.2987f}, tilted({0.0f, 0.7338f, -0.6794f}, {0.0f, 0.6794f, 0.7338f}),
            26.0f, 0.00095f, {-0.222f, 0.01f, 0.0f}, 0.444f, 0.009f, -0.046f, 0.0f, -0.0004f,
            {glm::vec3(-0.22f, 1.1955f, 0.165f), glm::vec3(-0.16f, 1.1955f, 0.165f), glm::vec3(-0.1f, 1.1955f, 0.165f)},
            0.026f, true, false};
}

ScreenLayout ScreenLayout::stove() {
    return {"StoveScreen", {-0.06f, 1.175f, -0.372f}, glm::mat3(1.0f), 26.0f, 0.00095f, {-0.265f, 0.012f, 0.0f},
            0.52f, 0.01f, -0.068f, 0.0f, -0.0004f,
            {glm::vec3(0.36f, 1.245f, -0.374f), glm::vec3(0.36f, 1.175f, -0.374f), glm::vec3(0.36f, 1.105f, -0.374f)},
            0.03f, false, false};
}

ScreenLayout ScreenLayout::cutter() {
    return {"CutterScreen", {0.267f, 0.9325f, 0.3408f}, tilted({0.0f, 0.9394f, -0.3429f}, {0.0f, 0.3429f, 0.9394f}),
            21.0f, 0.00095f, {-0.165f, 0.007f, 0.0f}, 0.32f, 0.008f, -0.045f, 0.0f, -0.0004f,
            {glm::vec3(0.1159f, 0.8229f, 0.3711f), glm::vec3(0.1763f, 0.8229f, 0.3711f),
             glm::vec3(0.2368f, 0.8229f, 0.3711f)},
            0.026f, false, true};
}

// Origin and plane are neutral because the parent is the model's ScreenAnchor, which carries the
// placement. The zero light size makes build create no lamps, leaving those handed in.
ScreenLayout ScreenLayout::recycler() {
    return {"RecyclerScreen", {0.0f, 0.0f, 0.0f}, glm::mat3(1.0f), 24.0f, 0.00112f, {-0.218f, 0.018f, 0.002f},
            0.42f, 0.016f, -0.088f, 0.002f, 0.0015f, {}, 0.0f, false, false};
}

engine::MeshInstance3D* ScreenParts::lamp_quad(engine::Node3D& parent, const char* name, const glm::vec3& at,
                                               float size) {
    engine::MeshInstance3D* mi = quad(parent, name, size, size, {0.25f, 0.25f, 0.28f});
    mi->position = at;
    return mi;
}

// The colour is written into the active material in place, so that material should belong to this
// lamp alone. A null lamp is accepted, which lets apply pass empty slots.
void ScreenParts::set_lamp(engine::MeshInstance3D* mi, const glm::vec3& colour) {
    if (!mi || !mi->mesh || mi->mesh->surface_count() == 0) return;
    auto* m = dynamic_cast<engine::StandardMaterial*>(mi->active_material(0).get());
    if (m) m->albedo_color = glm::vec4(colour, 1.0f);
}

void ScreenParts::build(engine::Node3D& parent, const ScreenLayout& layout,
                        std::array<engine::MeshInstance3D*, 3> model_lights) {
    _layout = layout;
    const glm::mat3& p = layout.plane;
    _label = parent.make_child<engine::Label3D>(layout.label_name);
    _label->font = engine::Font::shared_default();
    _label->font_size = layout.font_size;
    _label->pixel_size = layout.pixel_size;
    _label->billboard = engine::BillboardMode::Disabled;
    _label->modulate = glm::vec4(ScreenColours::TEXT_IDLE, 1.0f);
    _label->basis = p;
    // The label centres its text: shift it right by half a line of about 24 glyphs.
    const float half_w = 0.5f * layout.bar_w;
    // text_at.x marks the left edge, and half the bar width moves the centre from there: for the
    // recycler -0.218 + 0.21 = -0.008. The 0.001 lifts the text off the plane along its normal.
    _label->position = layout.origin + p * (layout.text_at + glm::vec3(half_w, 0.0f, 0.001f));
    _bar_bg = quad(parent, "BarBg", layout.bar_w, layout.bar_h, ScreenColours::BAR_BG);
    _bar_bg->basis = p;
    // The background lies slightly behind the bar, for instance 0.0015 against 0.002 on the
    // recycler, so the two surfaces do not coincide and flicker.
    _bar_bg->position = layout.origin + p * glm::vec3(0.0f, layout.bar_y, layout.bg_depth);
    // Made one unit wide so that set_bar can use the wanted width directly as the x scale.
    _bar = quad(parent, "Bar", 1.0f, layout.bar_h, ScreenColours::LED_ORANGE);
    _bar->basis = p;
    for (int k = 0; k < 3; ++k) {
        // A lamp from the model keeps its own place and rotation; only its colour is driven from
        // here.
        if (model_lights[size_t(k)]) {
            _lights[size_t(k)] = model_lights[size_t(k)];
            continue;
        }
        if (layout.light_size <= 0.0f) continue;
        auto* led = lamp_quad(parent, k == 0 ? "Led1" : k == 1 ? "Led2" : "Led3", layout.lights[size_t(k)],
                              layout.light_size);
        // A quarter turn back about x swings the quad's normal from +z to +y, so it faces up.
        if (layout.lights_flat)
            led->basis = glm::mat3(glm::rotate(glm::mat4(1.0f), -float(std::numbers::pi / 2), glm::vec3(1, 0, 0)));
        else if (layout.lights_in_plane)
            led->basis = p;
        _lights[size_t(k)] = led;
    }
    set_bar(0.0);
}

// Out-of-range fractions are clamped, and at 0.001 or less the bar is hidden.
void ScreenParts::set_bar(double f) {
    if (!_bar) return;
    f = std::clamp(f, 0.0, 1.0);
    _bar->visible = f > 0.001;
    const float w = float(_layout.bar_w * f);
    const glm::mat3& p = _layout.plane;
    // The floor on the width keeps the basis from collapsing to a zero column when the bar is
    // empty.
    _bar->basis = glm::mat3(p[0] * std::max(w, 0.0001f), p[1], p[2]);
    // Shifting the centre by half the width pins the left end. With bar_w 0.42 and f 0.5, w is
    // 0.21 and the centre is -0.21 + 0.105 = -0.105, so the bar spans -0.21 to 0.
    _bar->position = _layout.origin + p * glm::vec3(-_layout.bar_w / 2 + w / 2, _layout.bar_y, _layout.bar_depth);
}

void ScreenParts::apply(const ScreenView& view) {
    if (!_label) return;
    _label->text = view.text;
    _label->modulate = glm::vec4(view.colour, 1.0f);
    _label->visible = true;
    set_bar(view.fraction);
    for (int k = 0; k < 3; ++k) set_lamp(_lights[size_t(k)], view.lights[size_t(k)]);
}
