#include "app/audio_links.h"
#include "app/world_parts.h"

#include <memory>

#include "audio/audio_part.h"
#include "audio/music.h"
#include "creatures/creatures_part.h"
#include "sky/sky_part.h"
#include "world/world.h"

void link_audio(World& world, const WorldPartsSetup& setup, SkyPart* sky, CreaturesPart* creatures) {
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
