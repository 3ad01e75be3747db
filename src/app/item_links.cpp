#include "app/item_links.h"
#include "app/point_sounds.h"
#include "app/scene_item_world.h"
#include "app/world_parts.h"

#include <memory>

#include "creatures/creatures_part.h"
#include "items/drop_item.h"
#include "items/items_part.h"
#include "items/natural_pickups.h"
#include "world/world.h"
#include "world/world_plants.h"

ItemsPart& link_items(World& world, const WorldPartsSetup& setup, ObjectNet* object_net, SkyPart* sky,
                      CreaturesPart* creatures) {
    ItemsPart* items = &world.add_component(std::make_unique<ItemsPart>());
    items->net = object_net;
    // The desert life's glowing mushrooms, on the cave floor below the
    // sand, gathered with a blow like any other.
    world.plants().make_glow_mushroom = [&world](const glm::dvec3& at) {
        auto* m = world.make_child<GlowMushroom>();
        m->set_place(at);
        m->align_to_surface();
    };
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

// Digging grass drops a tuft of it at the cell's centre.
void link_dug_grass(World& world) {
    world.plants().drop_grass_tuft = [&world](const glm::dvec3& at) {
        world.add_child(std::make_unique<DropItem>(ItemIds::GRASS_TUFT, 1, at));
    };
}
