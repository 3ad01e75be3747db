#include "app/structure_links.h"
#include "app/scene_structure_sounds.h"
#include "app/scene_structures_host.h"
#include "app/world_parts.h"

#include <memory>

#include "net/net.h"
#include "structures/structures_part.h"
#include "world/world.h"

void link_structures(World& world, const WorldPartsSetup& setup, SkyPart* sky) {
    StructuresPart& structures = world.add_component(std::make_unique<StructuresPart>());
    structures.set_host(std::make_unique<SceneStructuresHost>(setup.net, sky));
    // The town's door and fountain and the pods' falls sound through the
    // client's output; a server or a bot has none.
    if (setup.audio && setup.sfx)
        structures.set_sounds(std::make_unique<SceneStructureSounds>(world, *setup.sfx, *setup.audio));
    // Landing pods: a day's fall by the sky's clock; online the server decides.
    structures.landing().net = setup.object_net ? setup.object_net : static_cast<ObjectNet*>(setup.net);
}
