/*
 * Sorts the World's children into two registers and serves both as their host. A node that enters
 * the tree reaches consider through a deferred call, which files it by kind in the decor stash or
 * the watch list. The frame step feeds the watch an eye position and a view distance, and the
 * watch and stash call back here to read, show, save, free or recreate objects through their
 * WorldObject side.
 */
#include "world/world_far_objects.h"

#include "engine/core/int_math.h"
#include "engine/scene/scene_tree.h"
#include "planet/geom.h"
#include "planet/world_object.h"
#include "world/chunk.h"
#include "world/chunk_pipeline.h"
#include "world/world.h"

void WorldFarObjects::start(World& world) {
    world.add_frame_step(FrameStep::FAR_OBJECTS, [this](double delta) { update(delta); });
    world.child_entered_tree.connect(world.alive_token(), [this](engine::Node* n) {
        engine::SceneTree* tree = _world.tree();
        if (!tree) return;
        // The alive token travels with the raw pointer: a node freed before the deferred call runs
        // would leave n dangling, so consider is skipped then.
        tree->call_deferred(&_world, [this, n, alive = n->alive_token()] {
            if (!alive.expired()) consider(n);
        });
    });
    world.child_exiting_tree.connect(world.alive_token(), [this](engine::Node* n) { _watch.remove(n); });
}

void WorldFarObjects::clear_planet(World&) { _decor.clear(); }

void WorldFarObjects::consider(engine::Node* node) {
    // By the time the deferred call runs the node may have been moved to another parent or queued
    // for deletion, and a node already watched must not be added twice.
    if (!node || node->parent() != &_world || node->is_queued_for_deletion() || _watch.watched(node)) return;
    const auto* o = dynamic_cast<const WorldObject*>(node);
    if (!o) return;
    switch (_watch.classify(o->object_kind())) {
        case FarObjectWatch::Kind::DECOR:
            _decor.add(DecorStash::chunk_of(o->object_position()), node);
            break;
        case FarObjectWatch::Kind::WATCHED:
            _watch.add(node, o->object_kind() == "PlacedProp");
            break;
        case FarObjectWatch::Kind::OTHER:
            break;
    }
}

void WorldFarObjects::update(double delta) {
    if (_watch.list_size() == 0) return;
    std::optional<glm::dvec3> eye = camera_position ? camera_position() : std::nullopt;
    // The player's position stands in for a missing camera; with neither, the eye becomes the
    // planet's centre.
    if (!eye) eye = _world.player_position();
    const double view = FarObjectWatch::prop_view_dist(_world.render_distance, _world.platform().mobile);
    _watch.update(delta, eye.value_or(glm::dvec3(0.0)), view, *this);
}

bool WorldFarObjects::chunk_ready_at(const glm::dvec3& pos) const { return _world.chunk_ready_at(pos); }

glm::dvec3 WorldFarObjects::position_of(const engine::Node& node) const {
    const auto* o = dynamic_cast<const WorldObject*>(&node);
    return o ? o->object_position() : glm::dvec3(0.0);
}

bool WorldFarObjects::is_shown(const engine::Node& node) const {
    const auto* o = dynamic_cast<const WorldObject*>(&node);
    return o && o->object_shown();
}

void WorldFarObjects::set_shown(engine::Node& node, bool shown) {
    if (auto* o = dynamic_cast<WorldObject*>(&node)) o->set_object_shown(shown);
}

std::optional<DecorRow> WorldFarObjects::save_row(engine::Node& node) {
    const auto* o = dynamic_cast<const WorldObject*>(&node);
    // A picked or dead object yields no row, so it can't be recreated from one.
    if (!o || o->picked() || o->dead()) return std::nullopt;
    return DecorRow{std::string(o->object_kind()), o->object_position(), o->object_basis(), o->kind_field()};
}

void WorldFarObjects::free_decor(engine::Node& node) { node.queue_free(); }

void WorldFarObjects::restore_row(const DecorRow& row) {
    auto f = decor_factories.find(row.kind);
    // A row whose kind has no registered factory is dropped without a message.
    if (f == decor_factories.end() || !f->second) return;
    std::unique_ptr<engine::Node> made = f->second();
    auto* o = dynamic_cast<WorldObject*>(made.get());
    if (!o) return;
    if (row.kind_value && o->kind_field()) o->set_kind_field(*row.kind_value);
    // Ownership moves to the World while o keeps pointing at the same object. Entering the tree
    // only defers consider, so the position set below is in place before the decor is filed under
    // its chunk.
    engine::Node* node = _world.add_child(std::move(made));
    o->set_object_transform(row.position, row.basis);
    o->apply_look();
    o->set_player_if_empty(_world.local_player());
    (void)node;
}
