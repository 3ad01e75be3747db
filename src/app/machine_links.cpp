/*
 * Adds the machines part to the World and fills its context with callbacks into the scene. The
 * callbacks look up the hero and the sky at the time of the call, so linking needs neither to be
 * ready. They hold the World by reference and the sky part by pointer, so both must outlive them.
 */
#include "app/machine_links.h"
#include "app/world_parts.h"

#include <memory>

#include "audio/sfx.h"
#include "engine/audio/audio_device.h"
#include "machines/machine_net.h"
#include "machines/machines_part.h"
#include "net/net.h"
#include "props/placed_prop.h"
#include "props/prop_net.h"
#include "player/hero_hands.h"
#include "player/hero_prop_user.h"
#include "player/player.h"
#include "sky/sky.h"
#include "sky/sky_part.h"
#include "ui/hud.h"
#include "world/world.h"

void link_machines(World& world, const WorldPartsSetup& setup, SkyPart* sky) {
    MachinesPart& machines = world.add_component(std::make_unique<MachinesPart>());
    if (setup.sfx && setup.audio) machines.set_sounds(std::make_unique<MachineSounds>(*setup.sfx, *setup.audio));
    MachineContext& mc = machines.context();
    // The link stays null as well when the net's prop link is not a MachineNet.
    if (setup.net) mc.net = dynamic_cast<MachineNet*>(setup.net->prop_link());
    mc.local_player = [&world]() -> PropUser* {
        auto* hero = dynamic_cast<Player*>(world.player);
        return hero && hero->hands() ? &hero->hands()->prop_user() : nullptr;
    };
    // On false, out keeps the caller's old value.
    mc.camera_position = [&world](glm::dvec3& out) {
        auto* hero = dynamic_cast<Player*>(world.player);
        if (!hero) return false;
        out = hero->camera_position();
        return true;
    };
    // Compares addresses: only the very prop whose panel is open counts, not another of its kind.
    mc.pod_shows = [&world](const PlacedProp& prop) {
        auto* hero = dynamic_cast<Player*>(world.player);
        return hero && hero->hud && hero->hud->pod_open && hero->hud->pod == &prop;
    };
    mc.refresh_station_out = [&world] {
        auto* hero = dynamic_cast<Player*>(world.player);
        if (hero && hero->hud) hero->hud->crafting().refresh_station_out();
    };
    mc.mark_crafted = [&world](int item) {
        if (auto* hero = dynamic_cast<Player*>(world.player)) hero->inv.craft_state().mark_crafted(item);
    };
    // Without a sky part neither callback is set here; with a part that has no sky yet, both give
    // 0.
    if (sky) {
        mc.storm = [sky] { return sky->sky() ? sky->sky()->storm : 0.0; };
        mc.day_length = [sky] { return sky->sky() ? sky->sky()->day_length : 0.0; };
    }
}
