/*
 * Adds the trees' component with a seed derived from the world's (seed 3 gives 22), then hands it
 * its object layer and scene adapter.
 */
#include "app/tree_links.h"
#include "app/scene_tree_world.h"

#include <memory>

#include "world/trees_part.h"
#include "world/world.h"

void link_trees(World& world, ObjectNet* object_net, ItemsPart* items) {
    TreesPart& trees = world.add_component(std::make_unique<TreesPart>(world.world_seed * 7 + 1));
    trees.net = object_net;
    trees.set_tree_world(std::make_unique<SceneTreeWorld>(world, items));
}
