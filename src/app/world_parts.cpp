#include "app/world_parts.h"
#include "app/audio_links.h"
#include "app/creature_links.h"
#include "app/house_links.h"
#include "app/item_links.h"
#include "app/machine_links.h"
#include "app/prop_links.h"
#include "app/ship_links.h"
#include "app/sky_links.h"
#include "app/structure_links.h"
#include "app/tree_links.h"

#include <algorithm>

#include "net/net.h"
#include "world/world.h"
#include "world/world_blocks.h"

namespace {

bool wanted(const WorldPartsSetup& setup, WorldPart part) {
    return !setup.only || std::find(setup.only->begin(), setup.only->end(), part) != setup.only->end();
}

}  // namespace

// Each part is linked after the parts it reads (the sky before the ships and
// the creatures' days, the creatures before the music's night and the beds'
// walkers, the items before the trees), in the order the parts are added.
void install_world_parts(World& world, const WorldPartsSetup& setup) {
    if (setup.net) {
        // The World learns its platform and its online block layer here.
        Net& net = *setup.net;
        world.set_platform({.dedicated_server = net.is_server(),
                            .online_client = net.mode == Net::Mode::CLIENT,
                            .server_seed = net.world_seed});
        world.blocks().set_net(&net);
    }
    if (wanted(setup, WorldPart::HOUSES)) link_houses(world, setup);
    SkyPart* sky = wanted(setup, WorldPart::SKY) ? &link_sky(world, setup) : nullptr;
    if (sky) link_ships(world, setup.net);
    CreaturesPart* creatures = wanted(setup, WorldPart::CREATURES) ? &link_creatures(world, setup) : nullptr;
    if (creatures) link_flytraps(world, *creatures);
    if (sky && creatures) link_creature_days(*creatures, *sky);
    if (wanted(setup, WorldPart::AUDIO)) link_audio(world, setup, sky, creatures);
    if (wanted(setup, WorldPart::TUTORIAL)) link_tutorial(world, setup.tutorial, setup.audio);
    if (wanted(setup, WorldPart::STRUCTURES)) link_structures(world, setup, sky);
    if (wanted(setup, WorldPart::PROPS)) {
        link_props(world, setup, sky, creatures);
        link_machines(world, setup, sky);
    }
    ObjectNet* object_net = setup.object_net ? setup.object_net : static_cast<ObjectNet*>(setup.net);
    ItemsPart* items = wanted(setup, WorldPart::ITEMS) ? &link_items(world, setup, object_net, sky, creatures) : nullptr;
    link_plant_spawns(world, items != nullptr);  // whichever parts are installed
    if (wanted(setup, WorldPart::TREES)) link_trees(world, object_net, items);
}
