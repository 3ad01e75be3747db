#include "app/item_links.h"
#include "app/point_sounds.h"
#include "app/scene_item_world.h"
#include "app/scene_plant_spawns.h"
#include "app/world_parts.h"

#include <memory>

#include "creatures/creatures_part.h"
#include "items/items_part.h"
#include "world/world.h"
#include "world/world_plants.h"

ItemsPart& link_items(World& world, const WorldPartsSetup& setup, ObjectNet* object_net, SkyPart* sky,
                      CreaturesPart* creatures) {
    ItemsPart* items = &world.add_component(std::make_unique<ItemsPart>());
    items->net = object_net;
    std::shared_ptr<PointSounds> sounds;
    if (setup.sfx && setup.audio) {
        sounds = std::make_shared<PointSounds>(*setup.sfx, *setup.audio);
        if (creatures)
            creatures->twig_snap = [sounds](const glm::dvec3& at, int64_t seed) { sounds->twig_snap(at, seed); };
    }
    // The sky's clock, the sounds and the creatures' record of gathered
    // mushroom spots, each where its part is in this world.
    items->set_item_world(std::make_unique<SceneItemWorld>(sky, std::move(sounds), creatures));
    return *items;
}

// Digging grass drops a tuft of it at the cell's centre; the desert life's
// glowing mushrooms are the items' own.
void link_plant_spawns(World& world, bool glow_mushrooms) {
    world.plants().set_spawns(std::make_unique<ScenePlantSpawns>(world, glow_mushrooms));
}
