#pragma once
// The sound output service. Players, buses and the listener are the same for
// every backend; a backend only starts, stops and mixes voices. Chosen once at
// start-up: the OpenAL device on a client with a sound card, else NullAudio.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/audio/audio_buses.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_player.h"

namespace engine {

// What a backend is asked to play on a voice: a stream or a generator.
struct VoiceStart {
    PcmStreamPtr stream;
    std::shared_ptr<GeneratorStream> generator;
    double from_seconds = 0.0;
};

// A voice's mix, refreshed every update.
struct VoiceMix {
    double gain = 1.0;  // linear: volume, buses and distance
    double pitch = 1.0;
    bool positional = false;
    glm::dvec3 local_position{0.0};  // in the listener's frame (x right, y up, -z ahead)
};

class AudioDevice {
public:
    AudioDevice() = default;
    virtual ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    virtual std::string_view backend_name() const = 0;
    // The output's frames per second.
    virtual int mix_rate() const = 0;

    std::unique_ptr<AudioPlayer> create_player();
    std::unique_ptr<AudioPlayer> create_positional_player();

    AudioBuses& buses() { return _buses; }
    const AudioBuses& buses() const { return _buses; }

    void set_listener(const AudioListener& listener) { _listener = listener; }
    const AudioListener& listener() const { return _listener; }

    // Once a frame on the main thread: advances the backend, refreshes every
    // player's gain and position, feeds generators and emits `finished`.
    void update(double dt_seconds);

    int player_count() const { return int(_players.size()); }

protected:
    virtual void voice_start(VoiceId voice, const VoiceStart& start, const VoiceMix& mix) = 0;
    virtual void voice_stop(VoiceId voice) = 0;
    virtual void voice_mix(VoiceId voice, const VoiceMix& mix) = 0;
    virtual bool voice_playing(VoiceId voice) const = 0;
    virtual double voice_position(VoiceId voice) const = 0;
    // The player is gone; release whatever the voice holds.
    virtual void voice_release(VoiceId voice) = 0;
    // Called first in update().
    virtual void advance(double dt_seconds) = 0;

private:
    friend class AudioPlayer;
    VoiceMix mix_of(AudioPlayer& player) const;
    void player_play(AudioPlayer& player, double from_seconds);
    void player_stop(AudioPlayer& player);
    double player_position(const AudioPlayer& player) const;
    void player_gone(AudioPlayer& player);

    AudioBuses _buses;
    AudioListener _listener;
    std::map<VoiceId, AudioPlayer*> _players;
    VoiceId _next_voice = 1;
};

}  // namespace engine
