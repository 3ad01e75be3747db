/*
 * Two sibling nodes sit under the camera, a holder for a box-built tool and a hand made of boxes,
 * and each frame shows exactly one of them. The constructor builds the hand and leaves both hidden
 * until the first update. From then on update rebuilds the model when the requested tool changes,
 * lets _shown_tool pick the visible node, and turns the swing phase into rotations through pose. A
 * tool that gets no model leaves _shown_tool at -1, which brings the hand back.
 */
#include "player/hand_view.h"

#include <cmath>
#include <memory>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/node_3d.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/sprite_3d.h"
#include "items/items.h"

namespace {

constexpr glm::vec3 WOOD_COLOUR{0.52f, 0.37f, 0.2f};
constexpr glm::vec3 SLEEVE_COLOUR{0.3f, 0.34f, 0.4f};
constexpr glm::vec3 SKIN_COLOUR{0.86f, 0.64f, 0.48f};

// Each glm::rotate multiplies on the right, so the result is yaw * pitch * roll and a vertex is
// rolled first. Reordering the calls changes every pose that uses more than one angle.
glm::mat3 euler_degrees(const glm::vec3& d) {
    // Yaw, then pitch, then roll, as scene nodes take their rotation.
    const glm::vec3 r = glm::radians(d);
    glm::mat4 m(1.0f);
    m = glm::rotate(m, r.y, {0, 1, 0});
    m = glm::rotate(m, r.x, {1, 0, 0});
    m = glm::rotate(m, r.z, {0, 0, 1});
    return glm::mat3(m);
}

std::shared_ptr<engine::StandardMaterial> material(const glm::vec3& colour, float roughness) {
    auto m = std::make_shared<engine::StandardMaterial>();
    m->albedo_color = glm::vec4(colour, 1.0f);
    m->roughness = roughness;
    return m;
}

engine::MeshInstance3D* add_box(engine::Node3D& parent, const char* name, const glm::vec3& size,
                                const glm::vec3& at, std::shared_ptr<engine::StandardMaterial> mat,
                                float turn_z_degrees = 0.0f) {
    auto* box = parent.make_child<engine::MeshInstance3D>(name);
    box->mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::box(size), std::move(mat));
    box->position = at;
    box->basis = euler_degrees({0.0f, 0.0f, turn_z_degrees});
    box->cast_shadow = false;
    return box;
}

glm::vec3 darker(const glm::vec3& c, float by) { return c * (1.0f - by); }

}  // namespace

HandView::Pose HandView::pose(double swing, bool weapon_in_hand) {
    // The sine is 0 at phase 0 and 1 and peaks at 0.5, so a swing starts and ends in the rest
    // pose. The holder pitch goes from -20 to -75 degrees and back.
    const float s = float(std::sin(swing * std::numbers::pi));
    Pose p;
    p.holder_degrees = {-20.0f - 55.0f * s, 18.0f, 6.0f + 12.0f * s};
    p.holder_position = {0.26f, -0.26f + 0.05f * s, -0.48f - 0.06f * s};
    p.hand_degrees = weapon_in_hand ? glm::vec3(-3.0f + 9.0f * s, 7.0f, 0.0f)
                                    : glm::vec3(-8.0f - 48.0f * s, 24.0f, 4.0f + 10.0f * s);
    return p;
}

HandView::HandView(engine::Node3D& camera) {
    _holder = camera.make_child<engine::Node3D>("ToolHolder");
    _holder->scale = glm::vec3(HOLDER_SCALE);
    _holder->visible = false;

    _hand = camera.make_child<engine::Node3D>("Hand");
    _hand->scale = glm::vec3(HAND_SCALE);
    _hand->position = {0.38f, -0.2f, -0.1f};
    _hand->basis = euler_degrees({-8.0f, 24.0f, 4.0f});
    _hand->visible = false;
    auto sleeve = material(SLEEVE_COLOUR, 0.8f);
    auto skin = material(SKIN_COLOUR, 0.7f);
    // These raw pointers stay valid only while the forearm and palm meshes hold the materials.
    // Swapping those meshes means updating the pointers too.
    _sleeve = sleeve.get();
    _skin = skin.get();
    add_box(*_hand, "Forearm", {0.13f, 0.13f, 0.42f}, {-0.03f, -0.23f, -0.44f}, sleeve);
    add_box(*_hand, "Palm", {0.14f, 0.09f, 0.22f}, {-0.03f, -0.23f, -0.71f}, skin);
    auto* sprite = _hand->make_child<engine::Sprite3D>("HeldSprite");
    sprite->alpha_cut = true;
    sprite->filter = engine::TextureFilter::Nearest;
    _held_sprite = sprite;
    _held_sprite->position = {-0.03f, -0.2f, -0.8f};
    // The yaw of -24 largely cancels the bare hand's 24, so the picture roughly faces the camera.
    _held_sprite->basis = euler_degrees({0.0f, -24.0f, 0.0f});
    _held_sprite->visible = false;
}

void HandView::set_hand_colours(const glm::vec3& sleeve, const glm::vec3& skin) {
    _sleeve->albedo_color = glm::vec4(sleeve, 1.0f);
    _skin->albedo_color = glm::vec4(skin, 1.0f);
}

void HandView::update(int tool, double swing, bool weapon_in_hand) {
    // Compared with the wanted tool, not the shown one: a tool with a sprite keeps _shown_tool at
    // -1 and would otherwise rebuild every frame.
    if (tool != _wanted_tool) {
        _wanted_tool = tool;
        _rebuild_tool(tool);
    }
    const bool modelled = _shown_tool >= 0;
    _holder->visible = modelled;
    _hand->visible = !modelled;
    const Pose p = pose(swing, weapon_in_hand);
    _holder->basis = euler_degrees(p.holder_degrees);
    _holder->position = p.holder_position;
    if (_hand->visible) _hand->basis = euler_degrees(p.hand_degrees);
}

void HandView::_rebuild_tool(int tool) {
    if (_model) {
        // The pointer is cleared at once because the return below may leave no new model, and the
        // next change would free the old one again.
        _model->queue_free();
        _model = nullptr;
    }
    _shown_tool = -1;
    if (tool < 0 || !Items::sprite_path(tool).empty()) return;
    _shown_tool = tool;
    _model = _holder->make_child<engine::Node3D>("ToolModel");
    // The handle spans y from -0.37 to 0.25, so the heads and the blade below, whose boxes start
    // under 0.25, overlap its top and leave no gap.
    add_box(*_model, "Handle", {0.06f, 0.62f, 0.06f}, {0.0f, -0.06f, 0.0f}, material(WOOD_COLOUR, 0.7f));
    const glm::vec3 head = Items::color_of(tool);
    const std::string_view kind = Items::tool_kind(tool);
    if (kind == "wood") {
        add_box(*_model, "Head", {0.2f, 0.2f, 0.07f}, {0.12f, 0.26f, 0.0f}, material(head, 0.7f), -8.0f);
        add_box(*_model, "Collar", {0.08f, 0.1f, 0.07f}, {0.01f, 0.24f, 0.0f}, material(darker(head, 0.2f), 0.7f));
    } else if (kind == "stone") {
        add_box(*_model, "Head", {0.44f, 0.07f, 0.07f}, {0.0f, 0.28f, 0.0f}, material(head, 0.7f), 14.0f);
        add_box(*_model, "Collar", {0.1f, 0.1f, 0.07f}, {0.0f, 0.24f, 0.0f}, material(darker(head, 0.2f), 0.7f));
    } else {
        add_box(*_model, "Blade", {0.22f, 0.24f, 0.05f}, {0.0f, 0.34f, 0.0f}, material(head, 0.7f));
    }
}
