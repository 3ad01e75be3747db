/*
 * Turns the table's contents into a small scene of plates and upright pictures. Adding a dish
 * changes the contents, or asks the network to, and refresh_table then rebuilds the scene only if
 * the list of dishes differs from the one last drawn. A step turns the pictures toward the camera
 * every frame but checks the contents only once per REDRAW period, which also catches changes made
 * elsewhere.
 */
#include "machines/dining_table.h"

#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"
#include "items/items.h"
#include "props/placed_prop.h"
#include "props/prop_net.h"
#include "props/prop_services.h"
#include "props/prop_user.h"
#include "machines/item_icon.h"
#include "machines/machine_net.h"
#include "machines/machine_world.h"

namespace {

constexpr float SPOTS[4][2] = {{-0.24f, -0.24f}, {0.24f, -0.24f}, {-0.24f, 0.24f}, {0.24f, 0.24f}};

std::shared_ptr<engine::StandardMaterial> paint(const glm::vec3& c) {
    auto m = std::make_shared<engine::StandardMaterial>();
    m->albedo_color = glm::vec4(c, 1.0f);
    m->roughness = 0.3f;
    return m;
}

// The right-hand factor acts first: tilt about X, then yaw about Y, so the tilt follows the yaw.
// At yaw 0 the +Z axis ends up near (0, 0.88, 0.47), up and forward.
glm::mat3 turn(float yaw) {
    const glm::mat4 r = glm::rotate(glm::mat4(1.0f), yaw, glm::vec3(0, 1, 0)) *
                        glm::rotate(glm::mat4(1.0f), -float(62.0 * std::numbers::pi / 180.0), glm::vec3(1, 0, 0));
    return glm::mat3(r);
}

}  // namespace

// Spreads counts into single entries: two of item 5 and one of item 7 give 5, 5, 7. The cap also
// keeps refresh_table's index inside SPOTS.
std::vector<int> DiningTable::table_dishes(const PlacedProp& prop) {
    std::vector<int> out;
    for (const auto& [item, count] : prop.bio)
        for (int k = 0; k < count && int(out.size()) < Items::TABLE_DISHES_MAX; ++k) out.push_back(item);
    return out;
}

bool DiningTable::put_dish(PlacedProp& prop, PropUser* by, int dish) {
    if (prop.item != ItemIds::DINING_TABLE || !Items::is_dish(dish)) return false;
    if (Items::dishes_on(prop.bio) >= Items::TABLE_DISHES_MAX) {
        note(by, engine::strf("На столе уже %d блюда - места нет", Items::TABLE_DISHES_MAX));
        return false;
    }
    // A networked table only sends a request here and leaves its own contents alone; an offline
    // one changes them directly.
    if (prop.net_chest()) {
        if (_ctx.net) _ctx.net->ask_chest_put(prop.planet, prop.net_id, dish, 1);
    } else {
        Contents::add(prop.bio, dish, 1);
    }
    refresh_table(prop);
    return true;
}

void DiningTable::step(PlacedProp& prop, double delta) {
    _face(prop);
    _redraw -= delta;
    if (_redraw > 0.0) return;
    _redraw = REDRAW;
    refresh_table(prop);
}

void DiningTable::refresh_table(PlacedProp& prop) {
    const std::vector<int> dishes = table_dishes(prop);
    std::string sig;
    for (int d : dishes) sig += std::to_string(d) + ",";
    // The commas in the signature keep items 1, 12 apart from 11, 2. Without a view the pass goes
    // on even when the signature matches, so the first build is not skipped, and a table with no
    // visual yet tries again later.
    if (sig == _signature && _view) return;
    _signature = sig;
    engine::Node3D* visual = prop.look().visual();
    if (!visual) return;
    if (_view) visual->remove_child(_view);
    _view = visual->make_child<engine::Node3D>("Dishes");
    for (size_t i = 0; i < dishes.size(); ++i) {
        const glm::vec3 at{SPOTS[i][0], float(TABLE_TOP), SPOTS[i][1]};
        auto* rim = _view->make_child<engine::MeshInstance3D>("Rim");
        rim->mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::cylinder(0.17f, 0.13f, 0.02f, 20, 1),
                                                  paint({0.55f, 0.7f, 0.86f}));
        rim->position = at + glm::vec3(0.0f, 0.01f, 0.0f);
        auto* plate = _view->make_child<engine::MeshInstance3D>("Plate");
        plate->mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::cylinder(0.13f, 0.13f, 0.004f, 20, 1),
                                                    paint({0.93f, 0.93f, 0.9f}));
        plate->position = at + glm::vec3(0.0f, 0.021f, 0.0f);
        // The dish's picture, tilted back.
        auto* icon = _view->make_child<engine::MeshInstance3D>("Icon");
        icon->mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::quad({0.26f, 0.26f}),
                                                   ItemIcon::material(_ctx, dishes[i]));
        icon->position = at + glm::vec3(0.0f, 0.07f, 0.0f);
        icon->basis = turn(0.0f);
        icon->cast_shadow = false;
    }
}

void DiningTable::_face(PlacedProp& prop) {
    if (!_view || !_ctx.scene) return;
    const std::optional<glm::dvec3> seen_from = _ctx.scene->camera_position();
    if (!seen_from) return;
    const glm::dvec3 cam = *seen_from;
    if (glm::length(cam - prop.position) > FACE_RANGE) return;
    // The transpose undoes the table's rotation, which holds while its basis is a pure rotation.
    // The icons' positions are in this local frame, so a rotated table still turns them correctly.
    const glm::dvec3 local = glm::transpose(prop.basis) * (cam - prop.position);
    for (engine::Node* n : _view->children()) {
        auto* icon = dynamic_cast<engine::MeshInstance3D*>(n);
        if (!icon || icon->name().rfind("Icon", 0) != 0) continue;
        glm::dvec3 d = local - glm::dvec3(icon->position);
        d.y = 0.0;
        // With the camera straight above an icon there is no direction to turn to, so it keeps its
        // last yaw.
        if (glm::length(d) < 0.01) continue;
        // Yaw 0 faces +Z, hence x before z: a camera toward +X gives 90 degrees.
        icon->basis = turn(float(std::atan2(d.x, d.z)));
    }
}
