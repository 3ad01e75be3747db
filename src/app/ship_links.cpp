#include "app/ship_links.h"
#include "app/scene_ships.h"
#include "app/scene_sibling.h"

#include <memory>

#include "engine/files/user_paths.h"
#include "player/hero_hands.h"
#include "player/player.h"
#include "player/prop_placer.h"
#include "sky/observatory.h"
#include "sky/ship_spots.h"
#include "sky/ships_part.h"
#include "sky/solar_system.h"
#include "world/world.h"

void link_ships(World& world, Net* net) {
    ShipsPart& part = world.add_component(std::make_unique<ShipsPart>());
    part.spots_path = engine::user_path(ShipSpots::FILE_NAME);
    auto links = std::make_unique<SceneShips>(world, net, part);
    SceneShips* ships = links.get();
    part.set_ship_world(std::move(links));
    auto hero = [&world]() { return scene_sibling<Player>(world, "Player"); };
    // The hero's hands place the ship and observatory items; they exist once
    // the hero has started, a frame after the World.
    auto observatory = [&world](const glm::dvec3& spot) -> std::optional<std::vector<std::string>> {
        auto* o = world.make_child<Observatory>();
        o->system = scene_sibling<SolarSystem>(world, "SolarSystem");
        o->at = spot;
        o->align_to_surface();
        return o->activate();
    };
    auto hands_linked = std::make_shared<bool>(false);
    world.add_frame_step(FrameStep::FAR_OBJECTS, [hero, ships, observatory, hands_linked](double) {
        if (*hands_linked) return;
        Player* p = hero();
        if (!p || !p->hands()) return;
        *hands_linked = true;
        PropPlacer& placer = p->hands()->props();
        if (!placer.make_ship) placer.make_ship = [ships](const glm::dvec3& at) { return ships->make_own_ship(at); };
        if (!placer.make_observatory) placer.make_observatory = observatory;
    });
}
