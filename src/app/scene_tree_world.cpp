/*
 * Forwards the trees' drops and markers to the items part, each a no-op or null without it; the
 * apple-tree test needs only the cell and the World's seed, so it still answers then.
 */
#include "app/scene_tree_world.h"

#include "creatures/apple_trees.h"
#include "items/items_part.h"
#include "items/pickup_taker.h"
#include "world/world.h"

void SceneTreeWorld::drop_stack(const glm::dvec3& at, int item, int count) {
    if (_items) _items->drop_at(at, item, count);
}

engine::Node* SceneTreeWorld::make_sapling_marker(World&, const BlockCell& cell) {
    return _items ? _items->make_sapling_marker(cell) : nullptr;
}

void SceneTreeWorld::drop_hanging_apples(const glm::dvec3& near) {
    if (_items) _items->drop_hanging_apples(near);
}

bool SceneTreeWorld::is_apple_tree(int face, int i, int j) const {
    return AppleTrees::is_apple_tree(face, i, j, _world.world_seed);
}

void SceneTreeWorld::give_back(int item) {
    if (!_items) return;
    // Exactly one item is given, and only while a taker is present.
    if (PickupTaker* hero = _items->taker()) hero->give(item, 1);
}
