/*
 * Keeps one figure under the holder node for each bird passed to sync, drops the figures of birds
 * that left the list, and copies position, facing and pose onto the rest. A figure is either a
 * copy of the loaded model or, without one, a set of coloured boxes, and both go through the same
 * posing template. For the model, a merged mesh is gathered on the first sync that has one and
 * shared by the copies made afterwards; distance to the eye then decides which of the two is
 * visible.
 */
#include "creatures/sparrow_look.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "creatures/box_figure.h"
#include "creatures/model_figure.h"
#include "engine/render/color_space.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/visual_instance_3d.h"
#include "creatures/sparrow.h"

namespace {


// Built on the first call and shared by the box figures. The order of the entries has to follow
// SparrowLooks::Part, because pose_bird addresses parts by those numbers; a part inserted in the
// middle would send wing angles to the tail.
const std::vector<BoxFigure::Part>& sparrow_parts() {
    static const std::vector<BoxFigure::Part> parts = [] {
        const glm::dvec3 brown(0.55, 0.42, 0.30), dark(0.33, 0.24, 0.16), breast(0.74, 0.69, 0.60);
        std::vector<BoxFigure::Part> p;
        p.push_back({"Body", -1, {0, 0.055, 0},
                     {{{0, 0, 0}, {0.06, 0.055, 0.1}, brown}, {{0, -0.012, -0.012}, {0.05, 0.04, 0.07}, breast}}});
        p.push_back({"Head", 0, {0, 0.035, -0.045},
                     {{{0, 0.012, -0.012}, {0.045, 0.042, 0.045}, brown},
                      {{0, 0.03, -0.012}, {0.04, 0.008, 0.04}, dark},
                      {{0, -0.005, -0.04}, {0.012, 0.012, 0.018}, {0.25, 0.2, 0.12}},
                      {{0, -0.012, -0.03}, {0.03, 0.012, 0.01}, {0.1, 0.08, 0.07}}}});
        p.push_back({"WingL", 0, {-0.03, 0.012, 0}, {{{-0.004, -0.004, 0.012}, {0.008, 0.036, 0.078}, dark}}});
        p.push_back({"WingR", 0, {0.03, 0.012, 0}, {{{0.004, -0.004, 0.012}, {0.008, 0.036, 0.078}, dark}}});
        p.push_back({"Tail", 0, {0, 0.008, 0.05}, {{{0, 0, 0.03}, {0.035, 0.008, 0.06}, dark}}});
        p.push_back({"LegL", 0, {-0.012, -0.025, 0}, {{{0, -0.015, 0}, {0.006, 0.03, 0.006}, {0.5, 0.38, 0.3}}}});
        p.push_back({"LegR", 0, {0.012, -0.025, 0}, {{{0, -0.015, 0}, {0.006, 0.03, 0.006}, {0.5, 0.38, 0.3}}}});
        return p;
    }();
    return parts;
}

// The pose values of the bird onto either figure (both have the same parts).
template <class Figure>
void pose_bird(Figure& f, const Sparrow& s) {
    using P = SparrowLooks::Part;
    // Wings roll about Z in opposite fields, while head, tail and legs pitch about X. Both legs
    // take the same angle, and the body alone gets a scale.
    const SparrowPose& p = s.pose();
    f.place(s.position, s.facing());
    f.pose(P::BODY, glm::dvec3(0.0), p.body_scale);
    f.pose(P::HEAD, {p.head.x, p.head.y, p.head.z});
    f.pose(P::WING_L, {0, 0, p.wing_roll_l});
    f.pose(P::WING_R, {0, 0, p.wing_roll_r});
    f.pose(P::TAIL, {p.tail_pitch, 0, 0});
    f.pose(P::LEG_L, {p.legs_pitch, 0, 0});
    f.pose(P::LEG_R, {p.legs_pitch, 0, 0});
}

// Walks the whole subtree, so it has to run after the last child is attached; sync calls it once
// the Far node is in place.
void no_shadows(engine::Node& n) {
    if (auto* v = dynamic_cast<engine::VisualInstance3D*>(&n)) v->cast_shadow = false;
    for (engine::Node* c : n.children()) no_shadows(*c);
}

// The triangles of every mesh under n, its chain of transforms applied.
void gather_far(const engine::Node& n, const glm::mat4& above, bool root, engine::SurfaceArrays& out) {
    glm::mat4 here = above;
    // The root's own transform is left out because the merged mesh later hangs under a copy of
    // that root, which applies it; including it here would apply it twice.
    if (const auto* n3 = dynamic_cast<const engine::Node3D*>(&n); n3 && !root) here = above * n3->local_matrix();
    // The inverse transpose keeps normals perpendicular to their surfaces when a node is scaled
    // unevenly; the node matrix itself would tilt them.
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(here)));
    if (const auto* mi = dynamic_cast<const engine::MeshInstance3D*>(&n); mi && mi->mesh)
        for (int k = 0; k < mi->mesh->surface_count(); ++k) {
            const engine::SurfaceArrays& a = mi->mesh->surface(k).arrays;
            // Brown stands in for a surface without a StandardMaterial. From a StandardMaterial
            // just the albedo colour is carried over, not its textures.
            glm::vec3 colour(0.55f, 0.42f, 0.30f);
            if (auto* m = dynamic_cast<engine::StandardMaterial*>(mi->active_material(k).get()))
                colour = glm::vec3(m->albedo_color);
            const glm::vec4 lin(engine::ColorSpace::srgb_to_linear(colour), 1.0f);
            auto emit = [&](uint32_t v) {
                if (v >= a.vertices.size()) return;
                out.vertices.push_back(glm::vec3(here * glm::vec4(a.vertices[v], 1.0f)));
                out.normals.push_back(v < a.normals.size() ? glm::normalize(normals * a.normals[v]) : glm::vec3(0, 1, 0));
                out.colors.push_back(lin);
            };
            // Shared corners are written out once per use, so a quad of 4 vertices and 6 indices
            // becomes 6 vertices, and the result needs no index list.
            if (a.indices.empty())
                for (uint32_t v = 0; v < a.vertices.size(); ++v) emit(v);
            else
                for (const uint32_t v : a.indices) emit(v);
        }
    for (const engine::Node* c : n.children()) gather_far(*c, here, false, out);
}

}  // namespace

std::shared_ptr<engine::Mesh> SparrowLooks::far_mesh(const engine::Node3D& model) {
    engine::SurfaceArrays all;
    gather_far(model, glm::mat4(1.0f), true, all);
    // With no triangles there is no far mesh; sync then adds no Far node and the bird keeps its
    // model at any distance.
    if (all.vertices.empty()) return nullptr;
    auto mat = std::make_shared<engine::StandardMaterial>();
    // One material serves the whole bird, so the part colours can reach the surface only through
    // the vertices.
    mat->vertex_color_as_albedo = true;
    mat->roughness = 0.9f;
    return engine::PrimitiveMeshes::make(std::move(all), mat);
}

// False also for a bird without a look, and for one whose look has no far mesh.
bool SparrowLooks::shown_far(const Sparrow* s) const {
    for (const Look& l : _looks)
        if (l.bird == s) return l.far && l.far->visible;
    return false;
}

// Shows either the far node or its siblings, the direct children of the model's copy. The far node
// is skipped in the loop, or it would be hidden by its own switch.
void SparrowLooks::_show_far(Look& l, bool far) {
    if (!l.far) return;
    l.far->visible = far;
    for (engine::Node* c : l.far->parent()->children())
        if (c != l.far)
            if (auto* n3 = dynamic_cast<engine::Node3D*>(c)) n3->visible = !far;
}

const std::vector<std::string>& SparrowLooks::part_names() {
    // Same order as Part, since ModelFigure receives these names and is then posed by the enum's
    // numbers.
    static const std::vector<std::string> names = {"Body", "Head", "WingL", "WingR", "Tail", "LegL", "LegR"};
    return names;
}

// Null for a bird that has no look yet and for one drawn as boxes.
const ModelFigure* SparrowLooks::figure_of(const Sparrow* s) const {
    for (const Look& l : _looks)
        if (l.bird == s) return l.shape;
    return nullptr;
}

void SparrowLooks::sync(engine::Node3D& holder, const std::vector<Sparrow*>& birds, const std::optional<glm::dvec3>& eye) {
    if (model && !_far_built) {
        // Set before the result is known, so a model that yields no mesh is not gathered again on
        // each call.
        _far_built = true;
        _far = far_mesh(*model);
    }
    // The stored bird pointer is compared but not dereferenced, so this works even when the bird
    // has been deleted since the last call.
    std::erase_if(_looks, [&](const Look& l) {
        if (std::find(birds.begin(), birds.end(), l.bird) != birds.end()) return false;
        holder.remove_child(l.node);
        return true;
    });
    for (const Sparrow* s : birds) {
        auto it = std::find_if(_looks.begin(), _looks.end(), [s](const Look& l) { return l.bird == s; });
        if (it == _looks.end()) {
            // Exactly one of figure and shape gets filled below, and node repeats it so that
            // removal need not know which.
            Look l{s, nullptr, nullptr, nullptr};
            if (model) {
                l.shape = static_cast<ModelFigure*>(holder.add_child(std::make_unique<ModelFigure>(*model, part_names())));
                // The model is in metres of a real bird; the game's are larger.
                if (auto* copy = l.shape->child_count() ? dynamic_cast<engine::Node3D*>(l.shape->children()[0]) : nullptr) {
                    // The scale sits on the copy, above both the parts and the Far node, so the
                    // two versions come out the same size.
                    copy->scale = glm::vec3(float(Sparrow::SCALE));
                    if (_far) {
                        auto* far = copy->make_child<engine::MeshInstance3D>("Far");
                        far->mesh = _far;
                        far->visible = false;
                        l.far = far;
                    }
                }
                no_shadows(*l.shape);
                l.node = l.shape;
            } else {
                l.figure = holder.make_child<BoxFigure>(sparrow_parts(), Sparrow::SCALE);
                l.node = l.figure;
            }
            _looks.push_back(l);
            // push_back may have moved the array, which would leave the old iterator invalid.
            it = _looks.end() - 1;
        }
        if (it->shape) {
            // At exactly LOD_DIST the far mesh is already shown; without an eye the model stays.
            // Posing goes on while the parts are hidden, so they are up to date when the bird
            // comes near again.
            _show_far(*it, eye && glm::distance(*eye, s->position) >= Sparrow::LOD_DIST);
            pose_bird(*it->shape, *s);
        } else
            pose_bird(*it->figure, *s);
    }
}
