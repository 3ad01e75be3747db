/*
 * Keeps one drawn body per worm and one box figure per spear, and moves them to match the game's
 * objects at each sync. sync() drops the looks whose worm has left the list, has _build() make the
 * missing ones, then poses each look from the body parts and jaw angle of its worm. _build() takes
 * the loaded model if it holds a head, else the box figure, and sync() tells the two apart by
 * model.frame. The holder owns the nodes and the looks hold plain pointers, so a node and its look
 * must go together.
 */
#include "creatures/sand_worm_look.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "creatures/box_figure.h"
#include "creatures/sand_worm.h"
#include "creatures/sand_worm_body.h"
#include "engine/files/user_paths.h"
#include "engine/render/cpu_particles_3d.h"
#include "engine/render/gltf_scene.h"
#include "engine/render/material.h"
#include "engine/render/primitive_meshes.h"

namespace {

// Parts: the head, Seg_1 .. Seg_7, Jaw_1 .. Jaw_4, the mound.
constexpr size_t JAW0 = 1 + SandWormBody::SEGS;
// With seven segments the jaws start at index 8 and the mound is 12. sync() addresses the box
// figure by these numbers, so worm_parts() must push its parts in this same order.
constexpr size_t MOUND = JAW0 + 4;

const std::vector<BoxFigure::Part>& worm_parts() {
    static const std::vector<BoxFigure::Part> parts = [] {
        const glm::dvec3 hide(0.72, 0.58, 0.38), ring(0.55, 0.42, 0.27), mouth(0.35, 0.12, 0.1),
            tooth(0.92, 0.88, 0.78), sand(0.8, 0.64, 0.4);
        std::vector<BoxFigure::Part> p;
        p.push_back({"Head", -1, {0, 0, 0},
                     {{{0, 0.0, 0}, {1.05, 0.62, 1.05}, hide}, {{0, 0.3, 0}, {0.6, 0.04, 0.6}, mouth}}});
        // The width falls from 1.19 at the first segment to 0.83 at the seventh, and the ring
        // stands out by 0.03 on each side.
        for (int k = 1; k <= SandWormBody::SEGS; ++k) {
            const double w = 1.25 - 0.06 * k;  // thinner toward the ground
            p.push_back({"Seg_" + std::to_string(k), -1, {0, 0, 0},
                         {{{0, 0, 0}, {w, 0.56, w}, hide}, {{0, 0.27, 0}, {w + 0.06, 0.08, w + 0.06}, ring}}});
        }
        // Four jaws round the mouth, hinged at the head's rim, teeth inward.
        const double r = 0.42;
        // These points are in the head's frame, as the jaws have part 0 for their parent. sync()
        // repeats them in rims, so a changed radius must be changed there too.
        const glm::dvec3 at[4] = {{0, 0.3, -r}, {r, 0.3, 0}, {0, 0.3, r}, {-r, 0.3, 0}};
        for (int k = 0; k < 4; ++k)
            p.push_back({"Jaw_" + std::to_string(k + 1), 0, at[k],
                         {{{0, 0.3, 0}, {0.3, 0.6, 0.14}, hide}, {{0, 0.5, 0}, {0.2, 0.16, 0.18}, tooth}}});
        p.push_back({"Mound", -1, {0, 0.2, 0},
                     {{{0, 0, 0}, {2.2, 0.3, 2.2}, sand}, {{0, 0.22, 0}, {1.2, 0.2, 1.2}, sand}}});
        return p;
    }();
    return parts;
}

// The shaft runs along z with the tip at its -z end, so the basis given by the spear must have -z
// pointing along the flight.
const std::vector<BoxFigure::Part>& spear_parts() {
    static const std::vector<BoxFigure::Part> parts = {
        {"Spear", -1, {0, 0, 0},
         {{{0, 0, 0}, {0.05, 0.05, 1.5}, {0.38, 0.25, 0.14}}, {{0, 0, -0.85}, {0.1, 0.1, 0.26}, {0.1, 0.09, 0.12}}}}};
    return parts;
}

// The dust a worm raises: 28 grains of sand living 1.1 s, thrown up within
// 50° at 1.0..2.6 m/s from a sphere of 0.9 m, falling back at 2.5 m/s².
engine::CpuParticles3D* dust_cloud(engine::Node3D& figure) {
    auto* p = figure.make_child<engine::CpuParticles3D>("Dust", 28 * 7 + 1);
    p->amount = 28;
    p->lifetime = 1.1;
    // Starts switched off; sync() sets it from dusty() at each call.
    p->emitting = false;
    p->emission_shape = engine::EmissionShape::Sphere;
    p->emission_sphere_radius = 0.9f;
    p->spread_degrees = 50.0f;
    p->initial_velocity_min = 1.0f;
    p->initial_velocity_max = 2.6f;
    p->scale_min = 0.15f;
    p->scale_max = 0.35f;
    p->color = glm::vec4(0.86f, 0.72f, 0.5f, 1.0f);
    auto mat = std::make_shared<engine::StandardMaterial>();
    mat->albedo_color = p->color;
    mat->roughness = 1.0f;
    p->draw_mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::box(glm::vec3(1.0f)), mat);
    p->visibility_aabb = engine::Aabb{{-12, -12, -12}, {12, 12, 12}, true};
    p->cast_shadow = false;
    return p;
}

// Feet at p, facing f in the tangent plane: basis (f × up, up, -f).
void place_frame(engine::Node3D& n, const glm::dvec3& p, const glm::dvec3& facing) {
    const double l = glm::length(p);
    // At the planet's centre there is no up direction, so the node keeps the frame it had.
    if (l < 1e-9) return;
    const glm::dvec3 up = p / l;
    glm::dvec3 f = facing - up * glm::dot(facing, up);
    if (glm::length(f) < 1e-6) f = glm::cross(up, glm::dvec3(1, 0, 0));
    f = glm::normalize(f);
    n.position = glm::vec3(p);
    n.basis = glm::mat3(glm::vec3(glm::cross(f, up)), glm::vec3(up), glm::vec3(-f));
}

// Searches depth first below n and does not test n itself. A node with the right name that is no
// Node3D is passed over, but its children are still searched. Null means nothing was found.
engine::Node3D* find_part(engine::Node& n, const std::string& name) {
    for (engine::Node* c : n.children()) {
        if (c->name() == name)
            if (auto* p = dynamic_cast<engine::Node3D*>(c)) return p;
        if (engine::Node3D* p = find_part(*c, name)) return p;
    }
    return nullptr;
}

// A jaw hinged at the rim opens outward about its own side axis.
glm::dmat3 jaw_turn(int k, double opening) {
    const double yaw = k * 1.5707963267948966;
    return glm::dmat3(BoxFigure::euler_yxz({opening, yaw, 0.0}));
}

}  // namespace

SandWormLooks::Look SandWormLooks::_build(engine::Node3D& holder, const SandWorm& w) {
    Look l{&w, nullptr, nullptr, Model{}, nullptr};
    engine::GltfScene scene = engine::load_glb(engine::resource_path("models/SandWorm/sand_worm.glb"));
    // A file that does not load and a model without a head both end in the box figure below.
    engine::Node3D* head = scene.ok ? find_part(*scene.root, "Head") : nullptr;
    if (head) {
        auto* frame = holder.make_child<engine::Node3D>("SandWorm");
        // head was looked up before the scene moves into the tree and is used after it, so this
        // relies on add_child() keeping the same node objects.
        engine::Node3D* root = static_cast<engine::Node3D*>(frame->add_child(std::move(scene.root)));
        l.model.frame = frame;
        l.model.parts.push_back(head);
        // A segment that is not found leaves no gap: the ones after it move up one place in the
        // list, and sync() hands out the body's frames by place in the list, not by name.
        for (int k = 1; k <= SandWormBody::SEGS; ++k)
            if (engine::Node3D* seg = find_part(*root, "Seg_" + std::to_string(k))) l.model.parts.push_back(seg);
        // Searched below the head, so the jaws found are carried along by it. Their rest basis is
        // stored because sync() applies the opening to it afresh each time.
        for (int k = 1; k <= 4; ++k)
            if (engine::Node3D* jaw = find_part(*head, "Jaw_" + std::to_string(k))) l.model.jaws.push_back({jaw, jaw->basis});
        // The mound alone, from the built-in parts.
        std::vector<BoxFigure::Part> mound{worm_parts()[MOUND]};
        mound[0].parent = -1;
        l.model.mound = frame->make_child<BoxFigure>(mound);
        l.node = frame;
        l.dust = dust_cloud(*frame);
        return l;
    }
    l.figure = holder.make_child<BoxFigure>(worm_parts());
    l.node = l.figure;
    l.dust = dust_cloud(*l.figure);
    return l;
}

void SandWormLooks::sync(engine::Node3D& holder, const std::vector<SandWorm*>& worms) {
    // The stored worm pointer is just compared here, not read, since a worm missing from the list
    // may already be gone.
    std::erase_if(_looks, [&](const Look& l) {
        if (std::find(worms.begin(), worms.end(), l.worm) != worms.end()) return false;
        // The mound and the dust hang below this node, so they go with it.
        holder.remove_child(l.node);
        return true;
    });
    for (const SandWorm* w : worms) {
        auto it = std::find_if(_looks.begin(), _looks.end(), [w](const Look& l) { return l.worm == w; });
        if (it == _looks.end()) {
            _looks.push_back(_build(holder, *w));
            // push_back() may move the whole vector, so the iterator has to be taken again.
            it = _looks.end() - 1;
        }
        // The grains fly up and fall back along the local up, in world space.
        const glm::vec3 up = glm::vec3(glm::normalize(w->position()));
        it->dust->emitting = w->dusty();
        it->dust->direction = glm::vec3(0, 1, 0);
        it->dust->gravity = -up * 2.5f;
        const SandWormBody::Pose pose = w->pose();
        const auto parts = SandWormBody::parts(pose);
        // A burrowed worm still shows its body while more than 2 % is out, so it rises and sinks
        // in view instead of popping.
        const bool body = !w->burrowed() || pose.emerge > 0.02;
        const double open = SandWormBody::jaw_opening(pose);
        if (Model& m = it->model; m.frame) {
            place_frame(*m.frame, w->position(), w->facing());
            for (size_t k = 0; k < m.parts.size() && k < parts.size(); ++k) {
                m.parts[k]->position = glm::vec3(parts[k].at);
                m.parts[k]->basis = glm::mat3(parts[k].basis);
                // At emerge 0.1 the head lies at -0.12 and is drawn, while the first segment at
                // -0.43 stays hidden.
                m.parts[k]->visible = body && parts[k].at.y > -0.3;
            }
            // The turn starts from the rest basis each time, so the opening does not add up from
            // one sync to the next.
            for (auto& [jaw, rest] : m.jaws) jaw->basis = rest * glm::mat3(BoxFigure::euler_yxz({open, 0.0, 0.0}));
            m.mound->visible = w->burrowed() && !w->dead();
            // The model has its pose now; the code below is for looks with a box figure, and
            // figure is null here.
            continue;
        }
        BoxFigure& f = *it->figure;
        f.place(w->position(), w->facing());
        for (size_t k = 0; k < parts.size(); ++k) {
            f.set_frame(k, parts[k].at, parts[k].basis);
            // Parts still under the sand are not drawn.
            f.show(k, body && parts[k].at.y > -0.3);
        }
        const glm::dvec3 rims[4] = {{0, 0.3, -0.42}, {0.42, 0.3, 0}, {0, 0.3, 0.42}, {-0.42, 0.3, 0}};
        // set_frame() takes a place as well as a turn, so the hinge points have to be given again
        // with each new opening.
        for (int k = 0; k < 4; ++k) f.set_frame(JAW0 + size_t(k), rims[k], jaw_turn(k, open));
        f.show(MOUND, w->burrowed() && !w->dead());
    }
}

void SandWormLooks::sync_spears(engine::Node3D& holder, const std::vector<KvarraSpear>& spears) {
    // Figures are matched to spears by index, not by identity. When a spear in the middle of the
    // list ends, the later ones take over its neighbours' figures, which does not show because all
    // figures are alike and get a new frame below.
    while (_spears.size() > spears.size()) {
        holder.remove_child(_spears.back());
        _spears.pop_back();
    }
    while (_spears.size() < spears.size()) _spears.push_back(holder.make_child<BoxFigure>(spear_parts()));
    for (size_t k = 0; k < spears.size(); ++k) {
        _spears[k]->position = glm::vec3(spears[k].position());
        _spears[k]->basis = glm::mat3(spears[k].basis());
    }
}
