#pragma once
// The tutorial as a part of the World: offline with the tutorial on it makes
// the tutorial node at start-up (which suppresses the world events and the
// starter site), stamps the training ground into the planet of the town seed,
// decides the spawn point there, locks the ground's cells against the
// player's edits and hears the player's offline edits.
#include "tutorial/tutorial_base.h"
#include "world/world_component.h"

class Tutorial;

class TutorialPart final : public WorldComponent {
public:
    std::string_view component_name() const override { return "tutorial"; }
    void start(World& world) override;
    void prepare_planet(World& world) override;
    void block_written(World& world, int face, int i, int j, int y, int blk) override;
    std::optional<glm::dvec3> spawn_point(const World& world) const override;

    // The tutorial node, made at start-up offline with the tutorial on (a
    // test may hand one in before the planet load).
    Tutorial* tutorial = nullptr;
    const TutorialBase& base() const { return _base; }

private:
    TutorialBase _base;
};
