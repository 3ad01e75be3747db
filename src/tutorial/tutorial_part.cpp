#include "tutorial/tutorial_part.h"

#include "structures/spawn_town.h"
#include "tutorial/tutorial_lock.h"
#include "world/world.h"
#include "world/world_blocks.h"

void TutorialPart::start(World& world) {
    world.blocks().tutorial_locked = [this](int face, int i, int j, int y, bool placing) {
        return TutorialLock::locked(_base, face, i, j, y, placing);
    };
    // A tutorial game is always offline.
    if (!tutorial_game || world.platform().online_client || world.platform().dedicated_server) return;
    Tutorial::Links l = links;
    l.game = _game.get();
    l.seed = world.world_seed;
    _progress = l.progress;
    auto node = std::make_unique<Tutorial>(std::move(l), _base);
    node->world = &world;
    tutorial = node.get();
    world.add_child(std::move(node));
    // Neither the starter crash site nor the starter ruins are placed while
    // the course exists.
    world.tutorial_present = true;
    world.wreck_placed = true;
    world.starter_ruin_done = true;
}

void TutorialPart::prepare_planet(World& world) {
    // The training ground stands on the planet of the spawn town's seed.
    world.tut_on = tutorial != nullptr && world.profile.seed == SpawnTown::TERRA_SEED;
    if (world.tut_on)
        _base.build([&world](const glm::dvec3& dir) { return world.surface_layer(dir); }, world.profile.sea_or_zero(),
                    _progress.load().zone);
    world.terrain().set_tutorial(world.tut_on ? &_base : nullptr);
}

void TutorialPart::block_written(World&, int face, int i, int j, int y, int blk) {
    if (tutorial) tutorial->on_player_block(face, i, j, y, blk);
}

std::optional<glm::dvec3> TutorialPart::spawn_point(const World& world) const {
    if (world.tut_on && tutorial) return tutorial->zone_start(tutorial->zone);
    return std::nullopt;
}
