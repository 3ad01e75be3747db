#pragma once
// The trees' side of the game scene: the items part drops the stacks, makes
// the sapling markers and the falling apples, and hands a refused sapling
// back to the hero; the apple trees are those of the World's seed (read at each
// call: a loaded world sets its seed after the parts are in).
#include "world/tree_world.h"

class ItemsPart;

class SceneTreeWorld final : public TreeWorld {
public:
    // Without the items part (a test's world of trees alone) nothing drops.
    SceneTreeWorld(const World& world, ItemsPart* items) : _world(world), _items(items) {}

    void drop_stack(const glm::dvec3& at, int item, int count) override;
    engine::Node* make_sapling_marker(World& world, const BlockCell& cell) override;
    void drop_hanging_apples(const glm::dvec3& near) override;
    bool is_apple_tree(int face, int i, int j) const override;
    void give_back(int item) override;

private:
    const World& _world;
    ItemsPart* _items;
};
