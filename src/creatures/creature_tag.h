#pragma once
// What the hero's cause and kill rules read of a creature: the Russian label
// that names it on a grave, in the death counts and in the kill counts, and
// whether it is dead. Every creature class gives its own label; a node
// without this interface has none.
#include <string>

class CreatureTag {
public:
    virtual ~CreatureTag() = default;
    virtual std::string creature_label() const = 0;
    virtual bool creature_dead() const = 0;
};
