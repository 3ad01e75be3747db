#include "app/world_parts.h"

#include <algorithm>
#include <memory>

#include "audio/audio_part.h"
#include "audio/music.h"
#include "creatures/creatures_part.h"
#include "houses/houses_part.h"
#include "net/net.h"
#include "props/props_part.h"
#include "sky/sky.h"
#include "sky/sky_part.h"
#include "structures/structures_part.h"
#include "tutorial/tutorial_part.h"
#include "world/world.h"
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
    // The animals' day and night come from the sky clock.
    if (sky && creatures) {
        creatures->sun_height = [sky](const glm::dvec3& up) { return sky->sky() ? sky->sky()->sun_height(up) : 1.0; };
        creatures->day_number = [sky]() { return sky->sky() ? sky->sky()->day : int64_t(0); };
    }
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
            creatures->night_changed = [&audio](bool night) {
                if (audio.music()) audio.music()->set_night(night);
            };
        }
    }
    if (wanted(setup, WorldPart::TUTORIAL)) world.add_component(std::make_unique<TutorialPart>());
    if (wanted(setup, WorldPart::STRUCTURES)) world.add_component(std::make_unique<StructuresPart>());
    if (wanted(setup, WorldPart::PROPS)) world.add_component(std::make_unique<PropsPart>());
}
