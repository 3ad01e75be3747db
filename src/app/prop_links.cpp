#include "app/prop_links.h"
#include "app/scene_sibling.h"
#include "app/world_parts.h"

#include <memory>

#include <glm/geometric.hpp>

#include "audio/door_sounds.h"
#include "audio/sfx.h"
#include "creatures/creatures_part.h"
#include "engine/audio/audio_decoder.h"
#include "engine/files/user_paths.h"
#include "net/net.h"
#include "player/player.h"
#include "props/prop_bag.h"
#include "props/props_part.h"
#include "sky/sky.h"
#include "sky/sky_part.h"
#include "world/world.h"

namespace {

// The scene's Player's bag, looked up at each refusal (the hero starts a
// frame after the World).
class PlayerPropBag final : public PropBag {
public:
    explicit PlayerPropBag(World& world) : _world(world) {}
    void give_back(int item, int count) override {
        if (Player* p = scene_sibling<Player>(_world, "Player")) p->inv.give(ItemId(item), count);
    }
    void take_back(int item, int count) override {
        if (Player* p = scene_sibling<Player>(_world, "Player")) p->inv.take_from_bag(ItemId(item), count);
    }

private:
    World& _world;
};

}  // namespace

PropsPart& link_props(World& world, const WorldPartsSetup& setup, SkyPart* sky, CreaturesPart* creatures) {
    PropsPart& props = world.add_component(std::make_unique<PropsPart>());
    // Online the props report to the server and mirror what it keeps.
    if (setup.net) {
        props.services().net = setup.net->prop_link();
        props.set_bag(std::make_unique<PlayerPropBag>(world));
    }
    // Beds read the sun and set the morning on the sky's clock.
    if (sky) {
        props.services().sun_height = [sky](const glm::dvec3& up) {
            return sky->sky() ? sky->sky()->sun_height(up) : 1.0;
        };
        props.services().set_time_of_day = [sky](double t) {
            if (!sky->sky()) return;
            sky->sky()->time_of_day = t;
            sky->sky()->advance(0.0);
        };
    }
    // The bed refuses sleep with a hostile walker of the World's list near it.
    if (creatures) {
        props.services().zombie_near = [creatures](const glm::dvec3& at, double radius) {
            // Strictly within: a walker standing at the edge itself does not keep the sleeper up.
            for (const HostileWalker* z : creatures->zombies().walkers())
                if (!z->removed() && !z->mob_dead() && glm::length(z->position() - at) < radius) return true;
            return false;
        };
    }
    if (setup.sfx && setup.audio) {
        auto doors = std::make_shared<DoorSounds>(
            *setup.sfx, *setup.audio, engine::AudioDecoder::load_file(engine::resource_path(DoorSounds::DOOR_FILE)));
        props.services().door_swung = [doors](const glm::dvec3& at, bool gate, bool open) {
            doors->swung(at, gate, open);
        };
    }
    return props;
}
