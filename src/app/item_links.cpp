#include "app/item_links.h"
#include "app/point_sounds.h"
#include "app/world_parts.h"

#include <chrono>
#include <memory>

#include "creatures/creatures_part.h"
#include "items/drop_item.h"
#include "items/items_part.h"
#include "items/natural_pickups.h"
#include "sky/sky.h"
#include "sky/sky_part.h"
#include "world/world.h"
#include "world/world_plants.h"

ItemsPart& link_items(World& world, const WorldPartsSetup& setup, ObjectNet* object_net, SkyPart* sky,
                      CreaturesPart* creatures) {
    ItemsPart* items = &world.add_component(std::make_unique<ItemsPart>());
    items->net = object_net;
    items->unix_clock = [] {
        using namespace std::chrono;
        return duration<double>(system_clock::now().time_since_epoch()).count();
    };
    if (sky)
        items->day_clock = [sky]() -> std::optional<DayTime> {
            if (!sky->sky()) return std::nullopt;
            return DayTime{sky->sky()->time_of_day, sky->sky()->day};
        };
    // The desert life's glowing mushrooms, on the cave floor below the
    // sand, gathered with a blow like any other.
    world.plants().make_glow_mushroom = [&world](const glm::dvec3& at) {
        auto* m = world.make_child<GlowMushroom>();
        m->set_place(at);
        m->align_to_surface();
    };
    if (setup.sfx && setup.audio) {
        auto sounds = std::make_shared<PointSounds>(*setup.sfx, *setup.audio);
        items->twig_snap = [sounds](const glm::dvec3& at, int64_t seed) { sounds->twig_snap(at, seed); };
        items->grave_crumble = [sounds](const glm::dvec3& at, int seed) { sounds->grave_crumble(at, seed); };
        if (creatures)
            creatures->twig_snap = [sounds](const glm::dvec3& at, int64_t seed) { sounds->twig_snap(at, seed); };
    }
    // A gathered mushroom keeps its spot bare for the regrowth days.
    if (creatures) items->mushroom_picked = [creatures](const glm::dvec3& at) { creatures->mushroom_picked(at); };
    return *items;
}

// Digging grass drops a tuft of it at the cell's centre.
void link_dug_grass(World& world) {
    world.plants().drop_grass_tuft = [&world](const glm::dvec3& at) {
        world.add_child(std::make_unique<DropItem>(ItemIds::GRASS_TUFT, 1, at));
    };
}
