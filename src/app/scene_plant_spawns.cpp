#include "app/scene_plant_spawns.h"

#include <memory>

#include "items/drop_item.h"
#include "items/natural_pickups.h"
#include "world/world.h"

void ScenePlantSpawns::drop_grass_tuft(const glm::dvec3& at) {
    _world.add_child(std::make_unique<DropItem>(ItemIds::GRASS_TUFT, 1, at));
}

// On the cave floor below the sand, gathered with a blow like any other.
void ScenePlantSpawns::make_glow_mushroom(const glm::dvec3& at) {
    if (!_glow_mushrooms) return;
    auto* m = _world.make_child<GlowMushroom>();
    m->set_place(at);
    m->align_to_surface();
}
