#pragma once
// What the hero's cause and kill rules read of a creature: the Russian label
// that names it on a grave, in the death counts and in the kill counts,
// whether it is dead, and where it stands. Every creature class gives its own
// label; a node without this interface has none. The liveness token lets a
// list that outlives the creature (the hero's recent hits) see it is gone.
#include <memory>
#include <string>

#include <glm/vec3.hpp>

class CreatureTag {
public:
    CreatureTag() = default;
    // A copy is another creature with its own token.
    CreatureTag(const CreatureTag&) : CreatureTag() {}
    CreatureTag& operator=(const CreatureTag&) { return *this; }
    virtual ~CreatureTag() = default;

    virtual std::string creature_label() const = 0;
    virtual bool creature_dead() const = 0;
    virtual glm::dvec3 creature_position() const = 0;

    // Expires when the creature is destroyed.
    std::weak_ptr<const bool> creature_alive() const { return _alive; }

private:
    std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
};
