#include "app/creature_links.h"
#include "app/scene_sibling.h"
#include "app/world_parts.h"

#include <memory>

#include "creatures/animal_voices.h"
#include "creatures/creatures_part.h"
#include "creatures/flytrap.h"
#include "creatures/safe_spawn.h"
#include "engine/core/rng.h"
#include "items/drop_item.h"
#include "net/net.h"
#include "net/net_avatar.h"
#include "player/hero_hands.h"
#include "player/hero_life.h"
#include "player/player.h"
#include "player/prop_placer.h"
#include "sky/sky.h"
#include "sky/sky_part.h"
#include "world/world.h"
#include "world/world_far_objects.h"
#include "world/world_plants.h"

CreaturesPart& link_creatures(World& world, const WorldPartsSetup& setup) {
    CreaturesPart* creatures = &world.add_component(std::make_unique<CreaturesPart>());
    creatures->net = setup.object_net ? setup.object_net : static_cast<ObjectNet*>(setup.net);
    creatures->set_voices(setup.sfx, setup.audio);
    // A wolf's bite or a rooster's peck lands on the local hero, from where
    // the creature stands, so the hero's cause rule names it.
    creatures->hurt_hero = [&world](int amount, const glm::dvec3& from) {
        if (Player* p = scene_sibling<Player>(world, "Player")) p->life().take_damage(double(amount), from);
    };
    // A resin walker's blow slows the hero; the pale hear a running hero
    // (less one in quiet boots) and any noise it makes; no alien comes
    // about a hero seated in or aboard a ship.
    creatures->slow_hero = [&world](double s) {
        if (Player* p = scene_sibling<Player>(world, "Player")) p->life().apply_slow(s);
    };
    creatures->hero_quiet = [&world]() {
        const Player* p = scene_sibling<Player>(world, "Player");
        return p && p->life().is_quiet();
    };
    creatures->hero_noise = [&world]() {
        const Player* p = scene_sibling<Player>(world, "Player");
        return p ? p->noise_left : 0.0;
    };
    creatures->hero_in_ship = [&world]() {
        const Player* p = scene_sibling<Player>(world, "Player");
        return p && (p->in_ship || p->aboard);
    };
    // The watcher peeks at the hero's camera.
    creatures->hero_camera = [&world]() -> std::optional<WatcherHost::Camera> {
        const Player* p = scene_sibling<Player>(world, "Player");
        if (!p) return std::nullopt;
        return WatcherHost::Camera{p->camera_position(), p->camera_forward()};
    };
    creatures->spear_hero = [&world](double damage, const glm::dvec3& from) {
        if (Player* p = scene_sibling<Player>(world, "Player")) p->life().spear_hit(damage, from);
    };
    // A guard robot's bolt flies at the local hero or at another player's
    // figure, and the saber in that player's hand may turn it.
    Net* net = setup.net;
    creatures->player_body = [&world, net](int peer) -> std::optional<glm::dvec3> {
        if (peer == 0) return world.player_position();
        NetAvatar* a = net ? net->avatar(peer) : nullptr;
        if (!a || !a->is_inside_tree() || a->is_queued_for_deletion()) return std::nullopt;
        return a->figure_position();
    };
    auto roll = std::make_shared<engine::Rng>(int64_t(0x5AB3));
    creatures->saber_blocks = [&world, net, roll](int peer, const glm::dvec3& from) {
        if (peer == 0) {
            Player* p = scene_sibling<Player>(world, "Player");
            return p && p->saber_blocks(from);
        }
        NetAvatar* a = net ? net->avatar(peer) : nullptr;
        return a && a->saber_blocks(from, roll->randf());
    };
    // A grass tuft the hero drops calls the chickens near it. The hands
    // exist once the hero has started, a frame after the World.
    auto tuft_linked = std::make_shared<bool>(false);
    world.add_frame_step(FrameStep::FAR_OBJECTS, [&world, creatures, tuft_linked](double) {
        if (*tuft_linked) return;
        Player* p = scene_sibling<Player>(world, "Player");
        if (!p || !p->hands()) return;
        *tuft_linked = true;
        p->scare_warriors = [creatures](double range, double seconds) {
            return creatures->scare_warriors(range, seconds);
        };
        p->hands()->props().call_chickens = [creatures](const glm::dvec3& at, double within) {
            creatures->animals().call_to_feed(at, within);
        };
    });
    return *creatures;
}

void link_flytraps(World& world, CreaturesPart& part) {
    CreaturesPart* creatures = &part;
    // The desert life's flytraps: rooted on the sand with the local hero
    // as their prey, and kept as decor with their chunk. Online they stay
    // out of the spawn guard.
    WorldPlants& plants = world.plants();
    plants.in_safe_spawn = [&world](const glm::dvec3& at) { return SafeSpawn::in_safe_spawn(world, at); };
    // A snap sounds on the client's output, and a beaten plant's nectar
    // drops into the World (online it registers as every drop does).
    auto dress = [&world, creatures](Flytrap& trap) {
        trap.on_snap = [creatures](const Flytrap& t) {
            if (AnimalVoices* v = creatures->voices()) v->play(AnimalSound::FLYTRAP_SNAP, t.place);
        };
        trap.drop_nectar = [&world](const glm::dvec3& at, int count) {
            auto* drop = static_cast<DropItem*>(world.add_child(std::make_unique<DropItem>(ItemIds::TRAP_NECTAR, count, at)));
            drop->align_to_surface();
        };
        trap.model_source = creatures->models().get(Flytrap::MODEL, Flytrap::HEAD_NODE);
    };
    plants.make_flytrap = [&world, dress](const glm::dvec3& at) {
        if (world.platform().dedicated_server) return;
        auto* trap = world.make_child<Flytrap>();
        trap->set_place(at);
        trap->align_to_surface();
        trap->player = world.local_player();
        dress(*trap);
    };
    world.far_objects().decor_factories["Flytrap"] = [dress] {
        auto trap = std::make_unique<Flytrap>();
        dress(*trap);
        return trap;
    };
}

// The animals' day and night come from the sky clock.
void link_creature_days(CreaturesPart& creatures, SkyPart& part) {
    SkyPart* sky = &part;
    creatures.sun_height = [sky](const glm::dvec3& up) { return sky->sky() ? sky->sky()->sun_height(up) : 1.0; };
    creatures.day_number = [sky]() { return sky->sky() ? sky->sky()->day : int64_t(0); };
    creatures.day_length = [sky]() { return sky->sky() ? sky->sky()->day_length : 900.0; };
    creatures.time_of_day = [sky]() { return sky->sky() ? sky->sky()->time_of_day : 0.0; };
    creatures.sun_dir = [sky]() { return sky->sky() ? sky->sky()->sun_direction() : glm::dvec3(0.0, 0.0, 1.0); };
}
