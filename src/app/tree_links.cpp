#include "app/tree_links.h"

#include <memory>

#include "creatures/apple_trees.h"
#include "items/items_part.h"
#include "items/pickup_taker.h"
#include "world/trees_part.h"
#include "world/world.h"

void link_trees(World& world, ObjectNet* object_net, ItemsPart* items) {
    TreesPart& trees = world.add_component(std::make_unique<TreesPart>(world.world_seed * 7 + 1));
    trees.net = object_net;
    trees.is_apple_tree = [&world](int f, int i, int j) { return AppleTrees::is_apple_tree(f, i, j, world.world_seed); };
    if (items) {
        trees.drop_stack = [items](const glm::dvec3& at, int item, int count) { items->drop_at(at, item, count); };
        trees.make_sapling_marker = [items](World&, const BlockCell& cell) { return items->make_sapling_marker(cell); };
        trees.drop_hanging_apples = [items](const glm::dvec3& near) { items->drop_hanging_apples(near); };
        trees.give_back = [items](int item) {
            if (PickupTaker* hero = items->taker()) hero->give(item, 1);
        };
    }
}
