#include "app/machine_links.h"
#include "app/scene_machines.h"
#include "app/world_parts.h"

#include <memory>

#include "audio/sfx.h"
#include "engine/audio/audio_device.h"
#include "machines/machine_net.h"
#include "machines/machines_part.h"
#include "net/net.h"
#include "props/prop_net.h"
#include "world/world.h"

void link_machines(World& world, const WorldPartsSetup& setup, SkyPart* sky) {
    MachinesPart& machines = world.add_component(std::make_unique<MachinesPart>());
    if (setup.sfx && setup.audio) machines.set_sounds(std::make_unique<MachineSounds>(*setup.sfx, *setup.audio));
    MachineContext& mc = machines.context();
    if (setup.net) mc.net = dynamic_cast<MachineNet*>(setup.net->prop_link());
    machines.set_scene(std::make_unique<SceneMachines>(world, sky));
}
