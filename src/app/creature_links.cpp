#include "app/creature_links.h"
#include "app/scene_creature_hero.h"
#include "app/scene_sibling.h"
#include "app/world_parts.h"

#include <memory>

#include "creatures/animal_voices.h"
#include "creatures/creatures_part.h"
#include "creatures/flytrap.h"
#include "creatures/safe_spawn.h"
#include "creatures/creature_clock.h"
#include "creatures/flytrap_host.h"
#include "items/drop_item.h"
#include "net/net.h"
#include "player/hero_creatures.h"
#include "player/hero_hands.h"
#include "player/player.h"
#include "player/prop_placer.h"
#include "sky/sky.h"
#include "sky/sky_part.h"
#include "world/world.h"
#include "world/desert_life.h"
#include "world/world_far_objects.h"
#include "world/world_plants.h"

namespace {

// The sky part's clock, read afresh each time: its Sky is made when the part
// starts. Before that the sun stands high on day 0 of a 900 s day.
class SkyCreatureClock final : public CreatureClock {
public:
    explicit SkyCreatureClock(SkyPart& sky) : _sky(sky) {}
    double sun_height(const glm::dvec3& up) const override { return _sky.sky() ? _sky.sky()->sun_height(up) : 1.0; }
    glm::dvec3 sun_dir() const override { return _sky.sky() ? _sky.sky()->sun_direction() : glm::dvec3(0.0, 0.0, 1.0); }
    int64_t day_number() const override { return _sky.sky() ? _sky.sky()->day : int64_t(0); }
    double day_length() const override { return _sky.sky() ? _sky.sky()->day_length : 900.0; }
    double time_of_day() const override { return _sky.sky() ? _sky.sky()->time_of_day : 0.0; }

private:
    SkyPart& _sky;
};

// A snap sounds on the client's output, and a beaten plant's nectar drops
// into the World (online it registers as every drop does).
class SceneFlytrapHost final : public FlytrapHost {
public:
    SceneFlytrapHost(World& world, CreaturesPart& creatures) : _world(world), _creatures(creatures) {}
    void snapped(const Flytrap& trap) override {
        if (AnimalVoices* v = _creatures.voices()) v->play(AnimalSound::FLYTRAP_SNAP, trap.place);
    }
    void drop_nectar(const glm::dvec3& at, int count) override {
        auto* drop = static_cast<DropItem*>(_world.add_child(std::make_unique<DropItem>(ItemIds::TRAP_NECTAR, count, at)));
        drop->align_to_surface();
    }
    // A new plant: this host, and the model's look.
    void dress(Flytrap& trap) {
        trap.host = this;
        trap.model_source = _creatures.models().get(Flytrap::MODEL, Flytrap::HEAD_NODE);
    }

private:
    World& _world;
    CreaturesPart& _creatures;
};

// The desert life's flytraps: rooted on the sand with the local hero as
// their prey. Online they stay out of the spawn guard.
class CreatureDesertLife final : public DesertLife {
public:
    CreatureDesertLife(World& world, std::shared_ptr<SceneFlytrapHost> host) : _world(world), _host(std::move(host)) {}
    void make_flytrap(const glm::dvec3& at) override {
        if (_world.platform().dedicated_server) return;
        auto* trap = _world.make_child<Flytrap>();
        trap->set_place(at);
        trap->align_to_surface();
        trap->player = _world.local_player();
        _host->dress(*trap);
    }
    bool in_safe_spawn(const glm::dvec3& at) const override { return SafeSpawn::in_safe_spawn(_world, at); }

private:
    World& _world;
    std::shared_ptr<SceneFlytrapHost> _host;
};

// The hero's horn and grass tufts reach the creatures part's warriors and chickens.
class CreatureHerd final : public HeroCreatures {
public:
    explicit CreatureHerd(CreaturesPart& creatures) : _creatures(creatures) {}
    int scare_warriors(double range_m, double seconds) override { return _creatures.scare_warriors(range_m, seconds); }
    void call_chickens(const glm::dvec3& at, double within) override { _creatures.animals().call_to_feed(at, within); }

private:
    CreaturesPart& _creatures;
};

}  // namespace

CreaturesPart& link_creatures(World& world, const WorldPartsSetup& setup) {
    CreaturesPart* creatures = &world.add_component(std::make_unique<CreaturesPart>());
    creatures->net = setup.object_net ? setup.object_net : static_cast<ObjectNet*>(setup.net);
    creatures->set_voices(setup.sfx, setup.audio);
    creatures->set_hero(std::make_unique<SceneCreatureHero>(world, setup.net));
    // The chief's horn scares the warriors, and a grass tuft the hero drops
    // calls the chickens near it. The hands exist once the hero has started,
    // a frame after the World; the link is kept by this frame step.
    auto herd = std::make_shared<CreatureHerd>(*creatures);
    auto tuft_linked = std::make_shared<bool>(false);
    world.add_frame_step(FrameStep::FAR_OBJECTS, [&world, herd, tuft_linked](double) {
        if (*tuft_linked) return;
        Player* p = scene_sibling<Player>(world, "Player");
        if (!p || !p->hands()) return;
        *tuft_linked = true;
        p->creatures = herd.get();
        p->hands()->props().creatures = herd.get();
    });
    return *creatures;
}

void link_flytraps(World& world, CreaturesPart& creatures) {
    // One host for every plant, kept by the World's plant makers: the desert
    // life's, and the decor's that brings a plant back with its chunk.
    auto host = std::make_shared<SceneFlytrapHost>(world, creatures);
    world.plants().set_desert_life(std::make_unique<CreatureDesertLife>(world, host));
    world.far_objects().decor_factories["Flytrap"] = [host] {
        auto trap = std::make_unique<Flytrap>();
        host->dress(*trap);
        return trap;
    };
}

// The animals' day and night come from the sky clock.
void link_creature_days(CreaturesPart& creatures, SkyPart& sky) {
    creatures.set_clock(std::make_unique<SkyCreatureClock>(sky));
}
