#pragma once
// The tests' tree world: the items handed back are kept in order; the apple
// trees are the columns the test lists, or with no list the scene's own; the
// drops and sapling markers go through to the scene's own tree world when the
// test keeps one (else nothing drops, no marker is made, no tree bears apples).
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "world/tree_world.h"

struct FakeTreeWorld final : TreeWorld {
    TreeWorld* through = nullptr;
    std::optional<std::set<std::tuple<int, int, int>>> apple_columns;  // (face, i, j)
    std::vector<int> given_back;

    void drop_stack(const glm::dvec3& at, int item, int count) override {
        if (through) through->drop_stack(at, item, count);
    }
    engine::Node* make_sapling_marker(World& world, const BlockCell& cell) override {
        return through ? through->make_sapling_marker(world, cell) : nullptr;
    }
    void drop_hanging_apples(const glm::dvec3& near) override {
        if (through) through->drop_hanging_apples(near);
    }
    bool is_apple_tree(int face, int i, int j) const override {
        if (apple_columns) return apple_columns->count({face, i, j}) > 0;
        return through && through->is_apple_tree(face, i, j);
    }
    void give_back(int item) override { given_back.push_back(item); }
};
