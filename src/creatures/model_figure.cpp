/*
 * Copies a loaded model and animates its named parts relative to the pose they were loaded in. The
 * constructor records that rest pose once, and pose computes from it afresh on each call, so
 * offsets never pile up.
 */
#include "creatures/model_figure.h"

#include "creatures/box_figure.h"
#include "props/prop_model.h"

namespace {

engine::Node3D* find_part(engine::Node3D& root, const std::string& name) {
    return dynamic_cast<engine::Node3D*>(PropModel::find_named(&root, name));
}

}  // namespace

ModelFigure::ModelFigure(const engine::Node3D& model, const std::vector<std::string>& part_names)
    : engine::Node3D("ModelFigure") {
    auto* copy = static_cast<engine::Node3D*>(add_child(PropModel::clone(model)));
    for (const std::string& name : part_names) {
        Part p;
        p.node = find_part(*copy, name);
        if (p.node) {
            p.at = p.node->position;
            p.turn = p.node->basis;
            p.scale = p.node->scale;
        }
        // A part that was not found is stored too, with a null node, so that indices keep matching
        // the order of part_names.
        _parts.push_back(p);
    }
}

bool ModelFigure::complete() const {
    for (const Part& p : _parts)
        if (!p.node) return false;
    return true;
}

void ModelFigure::place(const glm::dvec3& p, const glm::dvec3& f) { BoxFigure::place_upright(*this, p, f); }

void ModelFigure::pose(size_t part, const glm::dvec3& rot, const glm::dvec3& scale, const glm::dvec3& offset) {
    if (!has(part)) return;
    Part& p = _parts[part];
    p.node->position = p.at + glm::vec3(offset);
    // The animation turn stands on the right, so it acts about the part's own rest axes.
    p.node->basis = p.turn * BoxFigure::euler_yxz(rot);
    p.node->scale = p.scale * glm::vec3(scale);
}
