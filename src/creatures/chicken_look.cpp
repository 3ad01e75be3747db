/*
 * Mirrors the simulated chickens into scene nodes. The flock pass drops looks whose bird has left
 * the list, makes the missing ones, then has each look copy its bird. A look rebuilds its pivots
 * and meshes when the model changes; otherwise a sync just moves the nodes it has.
 */
#include "creatures/chicken_look.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "creatures/box_figure.h"
#include "creatures/chicken.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"

void ChickenLook::_build(const ChickenModel& m) {
    if (_root) {
        remove_child(_root);
        _root = nullptr;
    }
    _pivots.clear();
    _root = make_child<engine::Node3D>("Model");
    _root->scale = glm::vec3(float(m.scale()));
    for (const ModelPart& p : m.parts()) {
        // A parent must come before its children in the parts list, because its pivot is looked up
        // among those already made.
        engine::Node3D* parent = p.parent < 0 ? _root : _pivots[size_t(p.parent)];
        auto* pivot = parent->make_child<engine::Node3D>(p.name);
        if (!p.boxes.empty()) {
            auto* mi = pivot->make_child<engine::MeshInstance3D>("Mesh");
            mi->mesh = BoxFigure::boxes_mesh(p.boxes);
            mi->cast_shadow = false;
        }
        _pivots.push_back(pivot);
    }
}

void ChickenLook::sync(const Chicken& c) {
    const ChickenModel& m = c.model();
    if (!m.built()) return;
    // Packs seed, coat row and kind into one number: seed 5, coat -1, ROOSTER gives (15 + 2) * 3 +
    // 1 = 52. The pivot count below forces the first build whatever the key is.
    const int64_t key = (c.mob_seed * 3 + (c.coat % 3 + 3) % 3) * 3 + int64_t(m.kind());
    if (_built_key != key || _pivots.size() != m.parts().size()) {
        _build(m);
        _built_key = key;
    }
    const glm::dvec3 p = c.position();
    const glm::dvec3 up = glm::normalize(p);
    // Keeps just the part of the facing that lies level with the ground, so the bird stands
    // upright on the planet.
    glm::dvec3 f = c.facing() - up * glm::dot(c.facing(), up);
    if (glm::length(f) < 1e-6) f = glm::normalize(glm::cross(up, glm::dvec3(1, 0, 0)));
    f = glm::normalize(f);
    position = glm::vec3(p);
    // The model's beak points along -Z, hence the negated facing in the third column.
    basis = glm::mat3(glm::vec3(glm::cross(f, up)), glm::vec3(up), glm::vec3(-f));
    for (size_t k = 0; k < _pivots.size(); ++k) {
        const ModelPart& part = m.parts()[k];
        _pivots[k]->position = glm::vec3(part.pos);
        _pivots[k]->basis = BoxFigure::euler_yxz(part.rot);
    }
}

void ChickenLooks::sync(engine::Node3D& holder, const std::vector<Chicken*>& chickens) {
    // Looks of chickens that are gone are freed (compared by address only).
    std::erase_if(_looks, [&](const auto& e) {
        if (std::find(chickens.begin(), chickens.end(), e.first) != chickens.end()) return false;
        holder.remove_child(e.second);
        return true;
    });
    for (const Chicken* c : chickens) {
        auto it = std::find_if(_looks.begin(), _looks.end(), [c](const auto& e) { return e.first == c; });
        if (it == _looks.end()) {
            _looks.push_back({c, holder.make_child<ChickenLook>()});
            it = _looks.end() - 1;
        }
        it->second->sync(*c);
    }
}
