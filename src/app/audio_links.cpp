/*
 * Adds the sound component to the World, then hangs small adapters on the sky and the creatures
 * that pass rain and nightfall on to the music. Each adapter keeps a reference to the AudioPart
 * added here and asks it for the music at every call, so a change that comes while there is no
 * music is dropped, not stored for later.
 */
#include "app/audio_links.h"
#include "app/world_parts.h"

#include <memory>

#include "audio/audio_part.h"
#include "audio/music.h"
#include "creatures/creatures_part.h"
#include "creatures/night_listener.h"
#include "sky/rain_listener.h"
#include "sky/sky_part.h"
#include "world/world.h"

namespace {

// The music's rain loop follows the sky's rain.
class MusicRain final : public RainListener {
public:
    explicit MusicRain(AudioPart& audio) : _audio(audio) {}
    void rain_changed(bool on, double heavy) override {
        if (!_audio.music()) return;
        _audio.music()->set_rain(on);
        _audio.music()->set_rain_heavy(heavy);
    }

private:
    AudioPart& _audio;
};

// Night music from nightfall to dawn at the player.
class MusicNight final : public NightListener {
public:
    explicit MusicNight(AudioPart& audio) : _audio(audio) {}
    void night_changed(bool night) override {
        if (_audio.music()) _audio.music()->set_night(night);
    }

private:
    AudioPart& _audio;
};

}  // namespace

void link_audio(World& world, const WorldPartsSetup& setup, SkyPart* sky, CreaturesPart* creatures) {
    // Turning setup.music off withholds only this output; setup.sfx is passed on either way.
    engine::AudioDevice* music_out = setup.music ? setup.audio : nullptr;
    AudioPart& audio = world.add_component(std::make_unique<AudioPart>(setup.sfx, music_out, setup.music_shuffle_seed));
    if (sky) sky->set_rain_listener(std::make_unique<MusicRain>(audio));
    // The creatures' night watch runs on the sky's clock.
    if (sky && creatures) creatures->set_night_listener(std::make_unique<MusicNight>(audio));
}
