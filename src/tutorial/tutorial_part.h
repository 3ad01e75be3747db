#pragma once
// The tutorial as a part of the World: in a tutorial game (offline, the
// app's tutorial flag on) it makes the course node at start-up, which
// suppresses the world events and the starter site; on the planet of the
// town seed it builds the training ground from the stored progress and
// stamps it into generation, decides the spawn point (the current zone's
// start), locks the ground's cells against the player's edits and passes the
// player's offline edits to the course.
#include <memory>

#include "tutorial/tutorial.h"
#include "tutorial/tutorial_base.h"
#include "world/world_component.h"

class TutorialPart final : public WorldComponent {
public:
    std::string_view component_name() const override { return "tutorial"; }
    void start(World& world) override;
    void prepare_planet(World& world) override;
    void block_written(World& world, int face, int i, int j, int y, int blk) override;
    std::optional<glm::dvec3> spawn_point(const World& world) const override;

    // Set by the app before the World starts: a tutorial game, the game's
    // side of the course, and the course's scene changes, audio output and
    // progress file (the course's seed is the World's at start).
    bool tutorial_game = false;
    void set_game(std::unique_ptr<TutorialWorld> game) { _game = std::move(game); }
    Tutorial::Links links;

    // The course node (null outside a tutorial game).
    Tutorial* tutorial = nullptr;
    const TutorialBase& base() const { return _base; }

private:
    std::unique_ptr<TutorialWorld> _game;
    TutorialBase _base;
    TutorialProgress _progress;
};
