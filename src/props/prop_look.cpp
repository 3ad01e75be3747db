/*
 * Builds the scene nodes a placed prop is drawn with, then poses and recolours them. build comes
 * first: it makes _visual, which the rest hangs under, and chooses between a glTF model and plain
 * boxes, with _model_ok set when a model was used. After that place and show handle the whole
 * visual, pose_door sets a model door from its own clip, and swing_hinge with step_hinge turns the
 * hinge node of gates and box doors over time. build_switch and build_lamp add their lights to the
 * finished visual.
 */
#include "props/prop_look.h"

#include <cmath>
#include <filesystem>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/light_3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "items/items.h"
#include "props/lamp_budget.h"
#include "props/prop_kinds.h"
#include "props/prop_model.h"
#include "props/prop_services.h"

namespace {

std::shared_ptr<engine::StandardMaterial> colour_material(const glm::vec3& c, float roughness) {
    auto m = std::make_shared<engine::StandardMaterial>();
    m->albedo_color = glm::vec4(c, 1.0f);
    m->roughness = roughness;
    return m;
}

// `at` is the box's position in the parent's space. The material is shared, not copied, so boxes
// given the same one change colour together.
engine::MeshInstance3D* add_box(engine::Node& parent, const std::string& name, const glm::dvec3& size,
                                const glm::dvec3& at, std::shared_ptr<engine::Material> material) {
    auto* mi = parent.make_child<engine::MeshInstance3D>(name);
    mi->mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::box(glm::vec3(size)), std::move(material));
    mi->position = glm::vec3(at);
    return mi;
}

glm::mat3 turn_about_x(double a) {
    return glm::mat3(glm::rotate(glm::mat4(1.0f), float(a), glm::vec3(1.0f, 0.0f, 0.0f)));
}

}  // namespace

void PropLook::build(engine::Node& holder, int item, const glm::dvec3& size, double lift, PropServices* s) {
    _visual = holder.make_child<engine::Node3D>("Visual");
    _model_ok = false;
    const std::string path(PropKinds::model_of(item));
    engine::GltfScene scene;
    // Without services or a model path the scene stays empty and not ok, which leads to the box
    // fallbacks below.
    if (!path.empty() && s) scene = s->model(path);
    const glm::dvec3 sz = size;
    if (item == ItemIds::STAIRS) {
        _build_stairs(item, size);
        return;
    }
    if (item == ItemIds::DOOR) {
        if (scene.ok) {
            scene.root->set_name("Mesh");
            scene.root->position = glm::vec3(float(-0.55 * sz.x), 0.0f, 0.0f);
            _mesh = static_cast<engine::Node3D*>(_visual->add_child(std::move(scene.root)));
            _clips = std::move(scene.animations);
            _model_ok = true;
        } else {
            _hinge = _visual->make_child<engine::Node3D>("Hinge");
            // The hinge stands on the door's edge and the box is shifted back by half a width: at
            // width 1.0, -0.5 + 0.5 puts the closed door at the prop's centre, while a turn of the
            // hinge swings it about the edge.
            _hinge->position = glm::vec3(float(-sz.x / 2), float(lift), 0.0f);
            _mesh = add_box(*_hinge, "Mesh", {sz.x, sz.y, 0.12}, {sz.x / 2, 0.0, 0.0},
                            colour_material(Items::color_of(item), 0.8f));
        }
        return;
    }
    if (item == ItemIds::GATE) {
        _hinge = _visual->make_child<engine::Node3D>("Hinge");
        _hinge->position = glm::vec3(float(-sz.x / 2), 0.0f, 0.0f);
        if (scene.ok) {
            scene.root->set_name("Mesh");
            _mesh = static_cast<engine::Node3D*>(_hinge->add_child(std::move(scene.root)));
            // Only y is stretched, so a model 1.05 m tall gets scale 2 and keeps its width. The
            // threshold avoids dividing by a height of nearly zero.
            const double h = PropModel::height(*_mesh);
            if (h > 0.01) _mesh->scale.y = float(PropKinds::FENCE_H / h);
            _model_ok = true;
        } else {
            _mesh = add_box(*_hinge, "Mesh", sz, {sz.x / 2, lift, 0.0}, colour_material(Items::color_of(item), 0.75f));
        }
        return;
    }
    if (item == ItemIds::LAUNCH_PAD) {
        // The slab; the prop hangs the rocket stages on the visual.
        _mesh = add_box(*_visual, "Mesh", sz, {0.0, 0.15, 0.0}, colour_material({0.46f, 0.47f, 0.49f}, 0.95f));
        return;
    }
    if (item == ItemIds::COPPER_WIRE) {
        // Drawn as a 2 cm plate from y 0 to 0.02, thinner than the 0.1 m height in the kind's row.
        _mesh = add_box(*_visual, "Mesh", {sz.x, 0.02, sz.z}, {0.0, 0.01, 0.0},
                        colour_material(Items::color_of(item), 0.6f));
        return;
    }
    if (scene.ok) {
        scene.root->set_name("Mesh");
        _mesh = static_cast<engine::Node3D*>(_visual->add_child(std::move(scene.root)));
        _clips = std::move(scene.animations);
        _model_ok = true;
        const PropKindRow* r = PropKinds::row(item);
        // The remaining fits leave the model as loaded, as for the ladder, solar panel and wind
        // turbine.
        switch (r ? r->fit : PropFit::NONE) {
            case PropFit::BOX:
                PropModel::fit(*_mesh, item == ItemIds::STOVE ? PropKinds::STOVE_FIT_BOX : sz, false);
                break;
            case PropFit::WIDTH:
                PropModel::fit(*_mesh, sz, true);
                break;
            default:
                break;
        }
        // Runs after the fit because it reads the resulting scale: the shift is 0.15 in the
        // model's own units, so at scale 0.5 the pan moves by 0.075.
        if (item == ItemIds::PAN) _mesh->position.x += 0.15f * _mesh->scale.x;
        return;
    }
    _build_box_mesh(item, size, lift, s);
}

// The fallback for kinds with no model loaded: a box in the item's colour, textured when the kind
// has a texture and images may be loaded. A missing or unreadable file simply leaves the plain
// colour.
void PropLook::_build_box_mesh(int item, const glm::dvec3& size, double lift, PropServices* s) {
    auto mat = colour_material(Items::color_of(item), 0.75f);
    const std::string_view tex = PropKinds::box_texture(item);
    if (!tex.empty() && s && s->load_images && !s->resource_dir.empty()) {
        std::error_code ec;
        const auto file = s->resource_dir / std::string(tex);
        if (std::filesystem::exists(file, ec)) {
            if (auto t = engine::Texture::load_png(file)) {
                mat->albedo_texture = t;
                // White, so that the item's colour doesn't tint the texture.
                mat->albedo_color = glm::vec4(1.0f);
                mat->filter = engine::TextureFilter::Nearest;
            }
        }
    }
    _mesh = add_box(*_visual, "Mesh", size, {0.0, lift, 0.0}, mat);
}

// The two steps repeat the boxes PropBody::build makes for stairs; change both together, or the
// hero walks on a shape that differs from the drawn one.
void PropLook::_build_stairs(int item, const glm::dvec3& size) {
    auto* holder = _visual->make_child<engine::Node3D>("Mesh");
    _mesh = holder;
    auto mat = colour_material(Items::color_of(item), 0.9f);
    const glm::dvec3 s = size;
    add_box(*holder, "StepLow", {s.x, s.y / 2, s.z}, {0.0, s.y / 4, 0.0}, mat);
    add_box(*holder, "StepHigh", {s.x, s.y / 2, s.z / 2}, {0.0, 3 * s.y / 4, s.z / 4}, mat);
}

void PropLook::place(const glm::dvec3& position, const glm::dmat3& basis, bool shown) {
    if (!_visual) return;
    _visual->position = glm::vec3(position);
    _visual->basis = glm::mat3(basis);
    _visual->visible = shown;
}

void PropLook::show(bool shown) {
    if (_visual) _visual->visible = shown;
}

// The first match in clip order wins; no match gives an empty string.
std::string PropLook::clip_named(std::string_view prefix) const {
    for (const engine::AnimationClip& c : _clips)
        if (c.name.rfind(prefix, 0) == 0) return c.name;
    return {};
}

// ------------------------------------------------------------ doors and gates

void PropLook::pose_door(bool open) {
    // Box doors have no clip and turn through the hinge instead.
    if (!_model_ok) return;
    // The door's own clip: its opened pose at the end, shut at the start.
    const std::string clip = clip_named("Door_OpenAction");
    for (const engine::AnimationClip& c : _clips) {
        if (c.name != clip) continue;
        for (const engine::AnimationChannel& ch : c.channels) {
            // Only rotation tracks with at least one whole quaternion can be read below.
            if (ch.path != engine::AnimationChannel::Path::Rotation || ch.components != 4 || ch.values.size() < 4)
                continue;
            auto* n = dynamic_cast<engine::Node3D*>(PropModel::find_named(_mesh, ch.node));
            if (!n) continue;
            // Four floats make one key: with three keys there are 12 values, so open reads from
            // index 8 and shut from 0. The pose is set at once, without playing the clip.
            const size_t at = open ? ch.values.size() - 4 : 0;
            // The values are stored x, y, z, w, while glm's constructor takes w first.
            const glm::quat q(ch.values[at + 3], ch.values[at], ch.values[at + 1], ch.values[at + 2]);
            n->basis = glm::mat3_cast(glm::normalize(q));
        }
    }
}

// Sets the target angle only; step_hinge has to be called over time for the hinge to move.
void PropLook::swing_hinge(bool open) { _hinge_angle = open ? std::numbers::pi / 2 : 0.0; }

void PropLook::step_hinge(double delta) {
    if (!_hinge || _hinge_shown == _hinge_angle) return;
    // A full quarter turn takes GATE_SWING_SECONDS, so a delta of half that turns 45 degrees. A
    // target reversed midway is approached from the current angle.
    const double step = (std::numbers::pi / 2) / GATE_SWING_SECONDS * delta;
    const double d = _hinge_angle - _hinge_shown;
    // The last step lands exactly on the target instead of passing it, which is what lets the
    // equality test above end the motion.
    _hinge_shown = std::abs(d) <= step ? _hinge_angle : _hinge_shown + (d > 0 ? step : -step);
    _hinge->basis = glm::mat3(glm::rotate(glm::mat4(1.0f), float(_hinge_shown), glm::vec3(0.0f, 1.0f, 0.0f)));
}

// ------------------------------------------------------------ power switch

void PropLook::build_switch(bool off) {
    _lever = dynamic_cast<engine::Node3D*>(PropModel::find_named(_mesh, "Lever"));
    // The model's rest pose is taken as "on". The angle about x comes from the lever's y axis: (0,
    // 0.87, 0.5) gives 30 degrees, and "off" mirrors it to -30. It must be read before show_switch
    // overwrites the basis.
    if (_lever) _lever_on = std::atan2(double(_lever->basis[1][2]), double(_lever->basis[1][1]));
    auto mat = std::make_shared<engine::StandardMaterial>();
    // Unshaded, so the status colour looks the same in the dark.
    mat->state.unshaded = true;
    auto* led = _visual->make_child<engine::MeshInstance3D>("StatusLight");
    led->mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::quad({0.016f, 0.016f}), mat);
    led->position = {0.045f, 0.086f, 0.075f};
    // This turn carries +z to +y, so a quad facing +z comes to face away from the mount.
    led->basis = turn_about_x(-std::numbers::pi / 2);
    show_switch(off);
}

void PropLook::show_switch(bool off) {
    if (_lever) _lever->basis = turn_about_x(off ? -_lever_on : _lever_on);
    if (!_visual) return;
    // Found by name on each call; before build_switch has made the light there is nothing to
    // recolour.
    if (auto* led = dynamic_cast<engine::MeshInstance3D*>(_visual->find_child("StatusLight"))) {
        if (led->mesh && led->mesh->surface_count() > 0)
            if (auto* m = dynamic_cast<engine::StandardMaterial*>(led->mesh->surface_material(0).get()))
                m->albedo_color = off ? glm::vec4(0.95f, 0.2f, 0.15f, 1.0f) : glm::vec4(0.25f, 0.95f, 0.35f, 1.0f);
    }
}

// ------------------------------------------------------------ electric lamp

void PropLook::build_lamp() {
    // The empty prefix matches all the names, so the search takes in the whole model.
    if (_mesh)
        for (engine::Node* n : PropModel::find_prefixed(_mesh, ""))
            if (auto* mi = dynamic_cast<engine::MeshInstance3D*>(n)) mi->cast_shadow = false;
    _lamp_light = _visual->make_child<engine::OmniLight3D>("Light");
    // Just beyond the lamp's 0.153 m body, measured along the mount.
    _lamp_light->position = {0.0f, 0.16f, 0.0f};
    _lamp_light->color = {1.0f, 0.94f, 0.82f};
    _lamp_light->energy = 3.2f;
    _lamp_light->range = 14.0f;
    _lamp_light->attenuation = 0.9f;
    _lamp_light->shadow_enabled = false;
    _lamp_light->visible = false;
    _lamp_built = true;
    _lamp_on = true;  // so that the first call below draws the unlit look
    set_lamp_lit(false);
}

void PropLook::set_lamp_lit(bool on) {
    // Repeated calls with the same state stop here, so the materials and the group change only on
    // a real switch.
    if (!_lamp_built || on == _lamp_on) return;
    _lamp_on = on;
    if (_mesh)
        for (engine::Node* n : PropModel::find_prefixed(_mesh, "")) {
            auto* mi = dynamic_cast<engine::MeshInstance3D*>(n);
            if (!mi || !mi->mesh) continue;
            for (int k = 0; k < mi->mesh->surface_count(); ++k) {
                // Either the surface or its mesh node may carry the "glow" prefix; other parts of
                // the lamp keep their look.
                const bool glow = mi->mesh->surface(k).name.rfind("glow", 0) == 0 || mi->name().rfind("glow", 0) == 0;
                if (!glow) continue;
                // A copy per lamp: lamps sharing the model light apart.
                auto own = std::dynamic_pointer_cast<engine::StandardMaterial>(mi->surface_override_material(k));
                if (!own) {
                    auto base = std::dynamic_pointer_cast<engine::StandardMaterial>(mi->active_material(k));
                    // The copy is installed as this instance's override, leaving the mesh's shared
                    // material untouched. Later switches find the override and reuse it.
                    own = base ? std::make_shared<engine::StandardMaterial>(*base)
                               : std::make_shared<engine::StandardMaterial>();
                    mi->set_surface_override_material(k, own);
                }
                own->emission = on ? glm::vec3(1.0f, 0.95f, 0.8f) : glm::vec3(0.0f);
                // The energy stays at 2.5 in both states; the black emission colour is what puts
                // the glow out.
                own->emission_energy = 2.5f;
                own->albedo_color = on ? glm::vec4(1.0f, 0.97f, 0.9f, 1.0f) : glm::vec4(0.55f, 0.56f, 0.56f, 1.0f);
            }
        }
    if (!_lamp_light) return;
    if (on) {
        // Lighting only enters the light in the group and leaves `visible` as it was, whereas
        // switching off also hides it here. Being lit and having a visible light are therefore
        // separate states.
        _lamp_light->add_to_group(LampBudget::LIGHT_GROUP);
    } else {
        _lamp_light->remove_from_group(LampBudget::LIGHT_GROUP);
        _lamp_light->visible = false;
    }
}
