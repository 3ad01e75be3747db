/*
 * Mirrors a list of aliens into scene nodes. Each sync first drops the looks whose alien is gone,
 * then builds a look for each newcomer, then poses every listed alien but the worm from its
 * current state. Nothing flows back into the aliens. The nodes hang under the holder and a look
 * keeps plain pointers to them, so sync has to be given the same holder each time.
 */
#include "creatures/alien_look.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include <glm/geometric.hpp>

#include "creatures/alien.h"
#include "creatures/box_figure.h"
#include "engine/files/json_file.h"
#include "engine/files/user_paths.h"
#include "engine/render/animation_player.h"
#include "engine/render/gltf_scene.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"

namespace {

// The fallback box's colour by kind: a player tells the kinds apart.
glm::dvec3 box_colour(AlienKind k) {
    switch (k) {
    case AlienKind::CRAWLER: return {0.55, 0.62, 0.25};
    case AlienKind::LURKER: return {0.3, 0.38, 0.42};
    case AlienKind::BROOD: return {0.5, 0.3, 0.45};
    case AlienKind::RESIN_WALKER: return {0.12, 0.1, 0.08};
    case AlienKind::GUARDIAN: return {0.75, 0.6, 0.3};
    case AlienKind::PRISONER: return {0.45, 0.4, 0.36};
    case AlienKind::HUNTER: return {0.4, 0.22, 0.15};
    case AlienKind::PALE: return {0.85, 0.85, 0.8};
    case AlienKind::MATRIARCH: return {0.8, 0.9, 0.85};
    case AlienKind::KVARRA: return {0.7, 0.5, 0.3};
    case AlienKind::KVARRA_CHIEF: return {0.6, 0.3, 0.2};
    case AlienKind::SAND_WORM: return {0.8, 0.65, 0.45};
    }
    // Reached only by a value outside the enumerators, since each case returns.
    return {0.5, 0.5, 0.5};
}

// A clip not named here counts as a one-shot: it is played without looping and _pose may start it
// again under the same name.
bool looping(const std::string& c) { return c == "Idle" || c == "Walk" || c == "Run" || c == "Sleep"; }

void each_mesh(engine::Node* n, const std::function<void(engine::MeshInstance3D&)>& f) {
    if (auto* mi = dynamic_cast<engine::MeshInstance3D*>(n)) f(*mi);
    for (engine::Node* c : n->children()) each_mesh(c, f);
}

// Searches depth first and returns the first player met, or null when the tree has none.
engine::AnimationPlayer* first_player(engine::Node* n) {
    if (auto* p = dynamic_cast<engine::AnimationPlayer*>(n)) return p;
    for (engine::Node* c : n->children())
        if (auto* p = first_player(c)) return p;
    return nullptr;
}

}  // namespace

AlienLooks::Look AlienLooks::_build(engine::Node3D& holder, const Alien& a) {
    Look l;
    l.alien = &a;
    // Lets sync tell a dead pointer from a live one. A new alien may get the address of a freed
    // one, and comparing addresses alone would hand it the old look.
    l.alive = a.creature_alive();
    l.root = holder.make_child<engine::Node3D>("Alien");
    const AlienSpec& s = *a.spec;
    const std::optional<std::string>& bytes = _file(std::string(s.model));
    engine::GltfScene scene = bytes ? engine::load_glb_from_memory(*bytes, std::string(s.model)) : engine::GltfScene{};
    if (scene.ok) {
        // The scale sits on this child, apart from the root, whose position and basis _pose
        // rewrites.
        auto* model = l.root->make_child<engine::Node3D>("Model");
        model->scale = glm::vec3(float(s.scale));
        engine::Node* inst = model->add_child(std::move(scene.root));
        l.model = model;
        // Clips that came with the scene get a new player working on the inserted nodes; otherwise
        // one already in the tree is used. With neither, anim stays null and _pose leaves the clip
        // alone.
        if (!scene.animations.empty())
            l.anim = static_cast<engine::AnimationPlayer*>(
                model->add_child(std::make_unique<engine::AnimationPlayer>(std::move(scene.animations), inst)));
        else
            l.anim = first_player(model);
        if (a.kind == AlienKind::LURKER)
            each_mesh(model, [&l](engine::MeshInstance3D& mi) {
                mi.cast_shadow = false;
                if (!mi.mesh) return;
                for (int k = 0; k < mi.mesh->surface_count(); ++k) {
                    auto* std_mat = dynamic_cast<engine::StandardMaterial*>(mi.active_material(k).get());
                    if (!std_mat) continue;
                    // Each lurker fades through its own copies, so changing the alpha does not
                    // touch other meshes that share the loaded material. The mesh and the cloak
                    // list hold the same copy, which is how _pose reaches it.
                    auto copy = std::make_shared<engine::StandardMaterial>(*std_mat);
                    copy->state.transparency = engine::Transparency::AlphaBlend;
                    copy->state.depth_write = false;
                    mi.set_surface_override_material(k, copy);
                    l.cloak.push_back(copy);
                }
            });
    } else {
        // One box of the body's size standing on the feet.
        const double h = s.height;
        auto* box = l.root->make_child<engine::MeshInstance3D>("Model");
        // The centre is half the height up, so the guardian's box of 3.4 is centred at 1.7 and 1.8
        // wide. The row's scale is not applied here.
        box->mesh = BoxFigure::boxes_mesh({{{0, h * 0.5, 0}, {2.0 * s.radius, h, 2.0 * s.radius}, box_colour(a.kind)}});
        l.model = box;
    }
    if (is_burrower(a.kind)) {
        const glm::vec3 colour = a.kind == AlienKind::HUNTER ? glm::vec3(0.22f, 0.16f, 0.12f) : glm::vec3(0.8f, 0.64f, 0.4f);
        auto mat = std::make_shared<engine::StandardMaterial>();
        mat->albedo_color = glm::vec4(colour, 1.0f);
        mat->roughness = 1.0f;
        // A child of the root and not of the model, so it can show while the model is hidden.
        auto* mound = l.root->make_child<engine::MeshInstance3D>("Mound");
        mound->mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::cylinder(0.2f, 1.1f, 0.5f, 7, 1), mat);
        mound->position = glm::vec3(0.0f, 0.2f, 0.0f);
        mound->visible = false;
        l.mound = mound;
    }
    return l;
}

const std::optional<std::string>& AlienLooks::_file(const std::string& path) {
    const auto it = _files.find(path);
    if (it != _files.end()) return it->second;
    // A missing file is stored too, as an empty optional, so the disk is not asked again for each
    // new alien of that kind.
    return _files[path] = engine::read_file(engine::resource_path(path));
}

void AlienLooks::_pose(Look& l) {
    const Alien& a = *l.alien;
    const glm::dvec3 p = a.position();
    const double len = glm::length(p);
    // Up is the direction away from the planet's centre. At the centre there is none, so the last
    // transform stays.
    if (len > 1e-9) {
        const glm::dvec3 up = p / len;
        // Takes the vertical part out of the facing so the body stands upright. With up (0, 1, 0)
        // and facing (0, 0.6, -0.8), f becomes (0, 0, -1) and the basis is the identity: models
        // look along -Z.
        glm::dvec3 f = a.facing() - up * glm::dot(a.facing(), up);
        if (glm::length(f) < 1e-6) f = glm::cross(up, glm::dvec3(1, 0, 0));
        f = glm::normalize(f);
        l.root->position = glm::vec3(p);
        l.root->basis = glm::mat3(glm::vec3(glm::cross(f, up)), glm::vec3(up), glm::vec3(-f));
    }
    const bool burrowed = a.burrowed();
    l.model->visible = !burrowed;
    if (l.mound) l.mound->visible = burrowed && !a.dead();
    // A look starts as uncloaked, so an alien first seen cloaked differs here and gets its low
    // alpha on its first pose.
    if (a.cloaked() != l.cloaked || l.cloak.empty()) {
        l.cloaked = a.cloaked();
        for (auto& m : l.cloak) m->albedo_color.a = l.cloaked ? 0.12f : 1.0f;
    }
    if (!l.anim) return;
    const std::string want = a.clip();
    // A one-shot replays when the alien starts it anew (its lock grew).
    const bool again = !looping(want) && a.anim_lock() > l.lock_seen + 1e-6;
    // Stored on every pose, so growth is measured from the previous sync: 0.3 then 0.8 is a new
    // start, 0.3 then 0.2 is the same one running on.
    l.lock_seen = a.anim_lock();
    if (want.empty() || (want == l.clip && !again)) return;
    // The name is kept only when the player accepts the clip; a refused one is tried again at the
    // next sync.
    if (l.anim->play(want, looping(want), 0.15)) l.clip = want;
}

void AlienLooks::sync(engine::Node3D& holder, const std::vector<Alien*>& aliens) {
    std::erase_if(_looks, [&](const Look& l) {
        if (!l.alive.expired() && std::find(aliens.begin(), aliens.end(), l.alien) != aliens.end()) return false;
        holder.remove_child(l.root);
        return true;
    });
    for (const Alien* a : aliens) {
        // The worm's segmented body has a look of its own.
        if (a->kind == AlienKind::SAND_WORM) continue;
        auto it = std::find_if(_looks.begin(), _looks.end(), [a](const Look& l) { return l.alien == a; });
        if (it == _looks.end()) {
            _looks.push_back(_build(holder, *a));
            // push_back may move the vector's storage, so the iterator is taken afresh.
            it = _looks.end() - 1;
        }
        _pose(*it);
    }
}

bool AlienLooks::has_model(const Alien* a) const {
    // The fallback box is itself a MeshInstance3D without a player, while a loaded model hangs
    // under a plain Node3D. An alien without a look, such as the worm, gives false.
    for (const Look& l : _looks)
        if (l.alien == a) return l.anim != nullptr || dynamic_cast<engine::MeshInstance3D*>(l.model) == nullptr;
    return false;
}

std::string AlienLooks::clip_of(const Alien* a) const {
    for (const Look& l : _looks)
        if (l.alien == a) return l.clip;
    return "";
}
