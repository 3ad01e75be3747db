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

// The World's sky as the beds and solar panels read it; a sky part that has
// no sky yet reads as a noon that no bed can change.
class SkyOfProps final : public PropSky {
public:
    explicit SkyOfProps(SkyPart& sky) : _sky(sky) {}
    double sun_height(const glm::dvec3& up) override { return _sky.sky() ? _sky.sky()->sun_height(up) : 1.0; }
    void set_time_of_day(double t) override {
        if (!_sky.sky()) return;
        _sky.sky()->time_of_day = t;
        _sky.sky()->advance(0.0);
    }

private:
    SkyPart& _sky;
};

// The hostile walkers of the World's list, as the bed fears them.
class ZombiesNearProps final : public PropDanger {
public:
    explicit ZombiesNearProps(CreaturesPart& creatures) : _creatures(creatures) {}
    bool zombie_near(const glm::dvec3& at, double radius) override {
        // Strictly within: a walker standing at the edge itself does not keep the sleeper up.
        for (const HostileWalker* z : _creatures.zombies().walkers())
            if (!z->removed() && !z->mob_dead() && glm::length(z->position() - at) < radius) return true;
        return false;
    }

private:
    CreaturesPart& _creatures;
};

// The doors' swing sounds through the game's audio.
class DoorSoundsOfProps final : public PropSounds {
public:
    explicit DoorSoundsOfProps(std::unique_ptr<DoorSounds> doors) : _doors(std::move(doors)) {}
    void door_swung(const glm::dvec3& at, bool gate, bool open) override { _doors->swung(at, gate, open); }

private:
    std::unique_ptr<DoorSounds> _doors;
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
    if (sky) props.services().sky = std::make_unique<SkyOfProps>(*sky);
    // The bed refuses sleep with a hostile walker of the World's list near it.
    if (creatures) props.services().danger = std::make_unique<ZombiesNearProps>(*creatures);
    if (setup.sfx && setup.audio)
        props.services().sounds = std::make_unique<DoorSoundsOfProps>(std::make_unique<DoorSounds>(
            *setup.sfx, *setup.audio, engine::AudioDecoder::load_file(engine::resource_path(DoorSounds::DOOR_FILE))));
    return props;
}
