#pragma once
// The creatures the hero's cause rule looks among besides the World's child
// nodes: the animals, which live in the creatures part rather than as nodes.
// The creatures part of the World implements it; World::part<CreatureSense>()
// finds it, and without it only child nodes are seen.
#include <functional>

class CreatureTag;

class CreatureSense {
public:
    virtual ~CreatureSense() = default;
    // Every living creature, in a fixed order.
    virtual void each_creature(const std::function<void(const CreatureTag&)>& f) const = 0;
};
