#pragma once
// What tree felling and saplings need of the rest of the game: the items a
// felled tree drops, a sapling's marker, the apples that hang near a cut,
// which trunks bear apples (the seed's apple trees) and the hero's bag for a
// refused sapling. The game's trees link implements it (app/); the World
// itself names none of these subsystems.
#include <glm/vec3.hpp>

#include "planet/block_cell.h"

class World;
namespace engine {
class Node;
}

struct TreeWorld {
    virtual ~TreeWorld() = default;
    // A stack of `count` items near a point.
    virtual void drop_stack(const glm::dvec3& at, int item, int count) = 0;
    // The marker node of a sapling in its cell; null when none can be made.
    virtual engine::Node* make_sapling_marker(World& world, const BlockCell& cell) = 0;
    // The apples hanging near a point fall to the ground.
    virtual void drop_hanging_apples(const glm::dvec3& near) = 0;
    virtual bool is_apple_tree(int face, int i, int j) const = 0;
    // One item back to the hero (a sapling the server refused).
    virtual void give_back(int item) = 0;
};
