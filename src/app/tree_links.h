#pragma once
// The trees' links into the game scene: the online object layer, the apple
// trees of this world's seed, and with the items part the stacks a felled
// tree drops, its sapling markers, its apples and what goes back to the hero.
class ItemsPart;
class ObjectNet;
class World;

void link_trees(World& world, ObjectNet* object_net, ItemsPart* items);
