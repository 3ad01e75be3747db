#include "app/world_parts.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "audio/audio_part.h"
#include "audio/music.h"
#include "creatures/apple_trees.h"
#include "creatures/creatures_part.h"
#include "houses/houses_part.h"
#include "items/items_part.h"
#include "items/pickup_taker.h"
#include "net/net.h"
#include "props/props_part.h"
#include "sky/sky.h"
#include "sky/sky_part.h"
#include "structures/structures_part.h"
#include "tutorial/tutorial_part.h"
#include "world/world.h"
#include "world/trees_part.h"
#include "world/world_blocks.h"

namespace {

bool wanted(const WorldPartsSetup& setup, WorldPart part) {
    return !setup.only || std::find(setup.only->begin(), setup.only->end(), part) != setup.only->end();
}

}  // namespace

void install_world_parts(World& world, const WorldPartsSetup& setup) {
    if (setup.net) {
        // The World learns its platform and its online block layer here.
        Net& net = *setup.net;
        world.set_platform({.dedicated_server = net.is_server(),
                            .online_client = net.mode == Net::Mode::CLIENT,
                            .server_seed = net.world_seed});
        world.blocks().set_net(&net);
    }
    if (wanted(setup, WorldPart::HOUSES)) world.add_component(std::make_unique<HousesPart>());
    SkyPart* sky = nullptr;
    if (wanted(setup, WorldPart::SKY)) sky = &world.add_component(std::make_unique<SkyPart>());
    CreaturesPart* creatures = nullptr;
    if (wanted(setup, WorldPart::CREATURES)) creatures = &world.add_component(std::make_unique<CreaturesPart>());
    if (wanted(setup, WorldPart::AUDIO)) {
        AudioPart& audio =
            world.add_component(std::make_unique<AudioPart>(setup.sfx, setup.audio, setup.music_shuffle_seed));
        // The music's rain loop follows the sky's rain.
        if (sky)
            sky->rain_music = [&audio](bool on, double heavy) {
                if (!audio.music()) return;
                audio.music()->set_rain(on);
                audio.music()->set_rain_heavy(heavy);
            };
        // Night music from nightfall to dawn at the player.
        if (sky && creatures) {
            creatures->sun_height = [sky](const glm::dvec3& up) { return sky->sky()->sun_height(up); };
            creatures->night_changed = [&audio](bool night) {
                if (audio.music()) audio.music()->set_night(night);
            };
        }
    }
    if (wanted(setup, WorldPart::TUTORIAL)) world.add_component(std::make_unique<TutorialPart>());
    if (wanted(setup, WorldPart::STRUCTURES)) world.add_component(std::make_unique<StructuresPart>());
    if (wanted(setup, WorldPart::PROPS)) world.add_component(std::make_unique<PropsPart>());

    ObjectNet* object_net = setup.object_net ? setup.object_net : static_cast<ObjectNet*>(setup.net);
    ItemsPart* items = nullptr;
    if (wanted(setup, WorldPart::ITEMS)) {
        items = &world.add_component(std::make_unique<ItemsPart>());
        items->net = object_net;
        items->unix_clock = [] {
            using namespace std::chrono;
            return duration<double>(system_clock::now().time_since_epoch()).count();
        };
        if (sky)
            items->day_clock = [sky]() -> std::optional<DayTime> {
                if (!sky->sky()) return std::nullopt;
                return DayTime{sky->sky()->time_of_day, sky->sky()->day};
            };
    }
    if (wanted(setup, WorldPart::TREES)) {
        TreesPart& trees = world.add_component(std::make_unique<TreesPart>(world.world_seed * 7 + 1));
        trees.net = object_net;
        trees.is_apple_tree = [&world](int f, int i, int j) { return AppleTrees::is_apple_tree(f, i, j, world.world_seed); };
        if (items) {
            trees.drop_stack = [items](const glm::dvec3& at, int item, int count) { items->drop_at(at, item, count); };
            trees.make_sapling_marker = [items](World&, const BlockCell& cell) { return items->make_sapling_marker(cell); };
            trees.drop_hanging_apples = [items](const glm::dvec3& near) { items->drop_hanging_apples(near); };
            trees.give_back = [items](int item) {
                if (PickupTaker* hero = items->taker()) hero->give(item, 1);
            };
        }
    }
}
