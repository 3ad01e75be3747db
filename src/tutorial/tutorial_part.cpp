#include "tutorial/tutorial_part.h"

#include "structures/spawn_town.h"
#include "tutorial/tutorial.h"
#include "tutorial/tutorial_lock.h"
#include "world/world.h"
#include "world/world_blocks.h"

void TutorialPart::start(World& world) {
    world.blocks().tutorial_locked = [this](int face, int i, int j, int y, bool placing) {
        return TutorialLock::locked(_base, face, i, j, y, placing);
    };
    // Offline only.
    if (!Tutorial::is_on() || world.platform().online_client || world.platform().dedicated_server) return;
    tutorial = world.make_child<Tutorial>();
    tutorial->world = &world;
    // Neither the starter crash site nor the starter ruins are placed while
    // the tutorial node exists.
    world.tutorial_present = true;
    world._wreck_placed = true;
    world._starter_ruin_done = true;
}

void TutorialPart::prepare_planet(World& world) {
    // The training ground stands on the planet of the spawn town's seed.
    world.tut_on = tutorial != nullptr && world.profile.seed == SpawnTown::TERRA_SEED;
    if (world.tut_on) _base.build(tutorial->zone);
    world.terrain().set_tutorial(world.tut_on ? &_base : nullptr);
}

void TutorialPart::block_written(World&, int face, int i, int j, int y, int blk) {
    if (tutorial) tutorial->on_player_block(face, i, j, y, blk);
}

std::optional<glm::dvec3> TutorialPart::spawn_point(const World& world) const {
    if (world.tut_on && tutorial) return tutorial->zone_start();
    return std::nullopt;
}
