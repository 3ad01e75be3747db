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

namespace {

// The ships the hero's hands place are the scene's own ships; an observatory
// is built where it stands and looks at the solar system at once.
class SceneBigProps final : public BigPropMaker {
public:
    SceneBigProps(World& world, SceneShips& ships) : _world(world), _ships(ships) {}
    bool make_ship(const glm::dvec3& spot) override { return _ships.make_own_ship(spot); }
    std::optional<std::vector<std::string>> make_observatory(const glm::dvec3& spot) override {
        auto* o = _world.make_child<Observatory>();
        o->system = scene_sibling<SolarSystem>(_world, "SolarSystem");
        o->at = spot;
        o->align_to_surface();
        return o->activate();
    }

private:
    World& _world;
    SceneShips& _ships;
};

}  // namespace

void link_ships(World& world, Net* net) {
    ShipsPart& part = world.add_component(std::make_unique<ShipsPart>());
    part.spots_path = engine::user_path(ShipSpots::FILE_NAME);
    auto links = std::make_unique<SceneShips>(world, net, part);
    SceneShips* ships = links.get();
    part.set_ship_world(std::move(links));
    auto hero = [&world]() { return scene_sibling<Player>(world, "Player"); };
    // The hero's hands place the ship and observatory items; they exist once
    // the hero has started, a frame after the World.
    auto hands_linked = std::make_shared<bool>(false);
    world.add_frame_step(FrameStep::FAR_OBJECTS, [&world, hero, ships, hands_linked](double) {
        if (*hands_linked) return;
        Player* p = hero();
        if (!p || !p->hands()) return;
        *hands_linked = true;
        PropPlacer& placer = p->hands()->props();
        if (!placer.big_props()) placer.set_big_props(std::make_unique<SceneBigProps>(world, *ships));
    });
}
