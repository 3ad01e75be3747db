/*
 * Turns player positions into the motion of a two-leaf sliding door. link() has to come before
 * setup(), which makes the sound player from the linked sounds. After that _process() gathers
 * positions each frame and step() does the rest: it senses on a slower beat, switches lamps and
 * sound when the wish flips, and eases the leaves along x. Their collision boxes are rebuilt from
 * the same leaf positions, so what blocks matches what is seen.
 */
#include "structures/town_auto_door.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/audio/audio_player.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/scene/scene_tree.h"
#include "structures/structure_sounds.h"
#include "structures/structures_host.h"

namespace {

engine::Node3D* find_named(engine::Node* n, const std::string& name) {
    if (auto* n3 = dynamic_cast<engine::Node3D*>(n); n3 && n3->name() == name) return n3;
    for (engine::Node* c : n->children())
        if (engine::Node3D* f = find_named(c, name)) return f;
    return nullptr;
}

// The transform from a node's parent frame to an ancestor's frame.
glm::mat4 parent_to(const engine::Node3D* n, const engine::Node* ancestor) {
    // Parents are multiplied on the left while walking up, so the nearest one applies first. Nodes
    // that are not Node3D add nothing, and an ancestor that is not above n lets the walk run to
    // the root.
    glm::mat4 m(1.0f);
    for (const engine::Node* p = n->parent(); p && p != ancestor; p = p->parent())
        if (auto* p3 = dynamic_cast<const engine::Node3D*>(p)) m = p3->local_matrix() * m;
    return m;
}

void each_lamp(engine::Node* n, std::vector<std::shared_ptr<engine::StandardMaterial>>& out) {
    if (auto* mi = dynamic_cast<engine::MeshInstance3D*>(n); mi && mi->mesh)
        for (int s = 0; s < mi->mesh->surface_count(); ++s) {
            auto m = std::dynamic_pointer_cast<engine::StandardMaterial>(mi->active_material(s));
            if (!m || m->resource_name != "dr_lamp") continue;
            // The loaded material may be shared with other instances, so the door recolours a copy
            // set on this surface alone.
            auto own = std::make_shared<engine::StandardMaterial>(*m);
            mi->set_surface_override_material(s, own);
            out.push_back(own);
        }
    for (engine::Node* c : n->children()) each_lamp(c, out);
}

}  // namespace

TownAutoDoor::~TownAutoDoor() { _remove_boxes(); }

void TownAutoDoor::_remove_boxes() {
    if (_physics)
        for (engine::BodyId& b : _boxes)
            if (b != engine::NO_BODY) _physics->remove_body(b);
    _boxes = {engine::NO_BODY, engine::NO_BODY};
}

void TownAutoDoor::_exit_tree() {
    _remove_boxes();
    // With the pointer cleared, the destructor's later _remove_boxes() does not touch a physics
    // world that may be gone.
    _physics = nullptr;
}

void TownAutoDoor::setup(engine::Node* model, engine::Node3D* body, engine::PhysicsWorld* physics) {
    _body = body;
    _physics = physics;
    const char* names[2] = {"DoorL", "DoorR"};
    for (int k = 0; k < 2; ++k) {
        _leaves[size_t(k)] = model ? find_named(model, names[k]) : nullptr;
        if (!_leaves[size_t(k)]) continue;
        _rest[size_t(k)] = _leaves[size_t(k)]->position.x;
        // Taken once, so nodes between a leaf and the body must not move afterwards; the leaf's
        // own slide is added in box_centre().
        _to_body[size_t(k)] = parent_to(_leaves[size_t(k)], body);
    }
    if (model) each_lamp(model, _lamps);
    for (auto& m : _lamps) {
        m->albedo_color = glm::vec4(LAMP_SHUT, 1.0f);
        m->emission = LAMP_SHUT;
    }
    if (_sounds) _sound = _sounds->make_player();
    if (_sound) {
        _sound->set_positional(true);
        _sound->set_unit_size(2.5);
        _sound->set_max_distance(11.0);
        _sound->set_volume_db(-4.4);
    }
    _place_boxes();
}

glm::vec3 TownAutoDoor::lamp_colour() const { return _lamps.empty() ? glm::vec3(-1.0f) : glm::vec3(_lamps[0]->albedo_color); }

glm::dvec3 TownAutoDoor::box_centre(int k) const {
    const engine::Node3D* leaf = _leaves[size_t(k)];
    if (!leaf || !_body) return glm::dvec3(0.0);
    const glm::vec3 local = glm::vec3(_to_body[size_t(k)] * glm::vec4(leaf->position, 1.0f));
    return glm::dvec3(_body->position) + glm::dmat3(_body->basis) * glm::dvec3(local);
}

void TownAutoDoor::_place_boxes() {
    if (!_physics || !_body) return;
    for (int k = 0; k < 2; ++k) {
        if (!_leaves[size_t(k)]) continue;
        // A box is replaced rather than moved, so this runs for both leaves on each step of a
        // slide.
        if (_boxes[size_t(k)] != engine::NO_BODY) _physics->remove_body(_boxes[size_t(k)]);
        engine::BoxBodyDesc desc;
        desc.placement.basis = glm::dmat3(_body->basis);
        desc.placement.position = box_centre(k);
        desc.half_extents = LEAF_BOX * 0.5;
        _boxes[size_t(k)] = _physics->add_box(desc);
    }
}

void TownAutoDoor::step(double delta, const std::vector<glm::dvec3>& players) {
    _check -= delta;
    if (_check <= 0.0) {
        // Adding the interval keeps the overshoot, so the beat holds on average. A frame longer
        // than 0.1 s still senses once.
        _check += CHECK;
        const glm::dvec3 origin = _body ? glm::dvec3(_body->position) : glm::dvec3(position);
        const glm::dvec3 up = glm::length(origin) > 0.0 ? glm::normalize(origin) : glm::dvec3(0, 1, 0);
        const glm::dvec3 sense = origin + up * 1.0;
        const bool near = std::any_of(players.begin(), players.end(),
                                      [&](const glm::dvec3& p) { return glm::distance(p, sense) <= SENSE; });
        _hold = near ? HOLD : _hold - CHECK;
        // Ten subtractions of 0.1 from 1.0 leave a tiny positive rest in binary; the threshold
        // makes the door close on the tenth empty check, not the eleventh.
        const bool want = _hold > 1e-9;
        if (want != _want) {
            _want = want;
            for (auto& m : _lamps) {
                m->albedo_color = glm::vec4(want ? LAMP_OPEN : LAMP_SHUT, 1.0f);
                m->emission = want ? LAMP_OPEN : LAMP_SHUT;
            }
            ++_slides;
            if (_sound) {
                _sound->set_position(sense);
                _sounds->play_slide(*_sound, want);
            }
        }
    }
    const double target = _want ? 1.0 : 0.0;
    // The exact comparison works because min and max below land on 1.0 or 0.0 themselves.
    if (_k == target) return;
    _k = _want ? std::min(1.0, _k + delta / OPEN_TIME) : std::max(0.0, _k - delta / OPEN_TIME);
    // Eases both ends of the travel: _k = 0.25 gives 0.0625 * 2.5 = 0.156, so a leaf has moved
    // about 0.15 of its 0.98.
    const double e = _k * _k * (3.0 - 2.0 * _k);
    if (_leaves[0]) _leaves[0]->position.x = _rest[0] - float(SLIDE * e);
    if (_leaves[1]) _leaves[1]->position.x = _rest[1] + float(SLIDE * e);
    _place_boxes();
}

void TownAutoDoor::_process(double delta) {
    std::vector<glm::dvec3> players;
    if (tree())
        for (engine::Node* n : tree()->get_nodes_in_group("player"))
            if (auto* p = dynamic_cast<engine::Node3D*>(n)) players.push_back(glm::dvec3(p->global_position()));
    if (_host)
        for (const glm::dvec3& p : _host->other_players()) players.push_back(p);
    step(delta, players);
}
