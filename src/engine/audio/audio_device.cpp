/*
 * Joins players, which hold the settings, to the voices a backend mixes. The caller owns each
 * player and the device keeps a plain pointer to it under its voice id, so whichever dies first
 * unlinks itself from the other. Play and stop pass from the player through the device to its
 * voice. After that update() keeps the mix current and finds out which streams have ended.
 */
#include "engine/audio/audio_device.h"

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/audio/audio_math.h"

namespace engine {

// The backend half of the object is already destroyed here, so clearing the pointer also keeps a
// later player destructor from calling into it.
AudioDevice::~AudioDevice() {
    // Players that outlive their device turn into silent shells.
    for (auto& [voice, player] : _players) player->_device = nullptr;
}

std::unique_ptr<AudioPlayer> AudioDevice::create_player() {
    const VoiceId id = _next_voice++;
    std::unique_ptr<AudioPlayer> player(new AudioPlayer(this, id, false));
    _players[id] = player.get();
    return player;
}

std::unique_ptr<AudioPlayer> AudioDevice::create_positional_player() {
    std::unique_ptr<AudioPlayer> player = create_player();
    player->set_positional(true);
    return player;
}

VoiceMix AudioDevice::mix_of(AudioPlayer& player) const {
    VoiceMix mix;
    mix.pitch = player._pitch;
    mix.positional = player._positional;
    const double bus = _buses.gain(player._bus);
    if (player._positional) {
        mix.local_position = _listener.to_local(player._position);
        const double distance = glm::length(player._position - _listener.position);
        // With unit size 10, volume 0 dB and a 3 dB ceiling, a source 20 away is at about -6 dB
        // (gain 0.5); at 5 away it would be +6 dB but is capped at 3 dB (gain 1.41).
        mix.gain = bus * positional_gain(distance, player._unit_size, player._volume_db, player._max_db,
                                         player._max_distance);
    } else {
        mix.gain = bus * db_to_linear(player._volume_db);
    }
    // Kept on the player so that effective_gain() can report it without mixing again.
    player._gain = mix.gain;
    return mix;
}

void AudioDevice::player_play(AudioPlayer& player, double from_seconds) {
    VoiceStart start;
    start.stream = player._stream;
    start.generator = player._generator;
    if (!start.stream && !start.generator) return;
    if (start.stream) {
        const double len = start.stream->length_seconds();
        start.from_seconds = std::clamp(from_seconds, 0.0, len);
    }
    voice_start(player._voice, start, mix_of(player));
    player._active = true;
}

void AudioDevice::player_stop(AudioPlayer& player) {
    voice_stop(player._voice);
    player._active = false;
}

double AudioDevice::player_position(const AudioPlayer& player) const {
    return player._active ? voice_position(player._voice) : 0.0;
}

void AudioDevice::player_gone(AudioPlayer& player) {
    voice_release(player._voice);
    _players.erase(player._voice);
}

void AudioDevice::update(double dt_seconds) {
    // The backend moves on first, so the checks below see voices that ended during this step.
    advance(dt_seconds);
    std::vector<VoiceId> ended;
    for (auto& [voice, player] : _players) {
        if (!player->_active) continue;
        // A generator never ends by itself: a dry buffer is a pause.
        if (!player->_generator && !voice_playing(voice)) {
            // Cleared before the signal goes out, so a slot sees playing() as false and a play()
            // it makes is not undone afterwards.
            player->_active = false;
            ended.push_back(voice);
            continue;
        }
        voice_mix(voice, mix_of(*player));
    }
    // A slot may free players or start new ones, so look each up again.
    for (VoiceId voice : ended) {
        auto it = _players.find(voice);
        if (it != _players.end()) it->second->finished.emit();
    }
}

// AudioPlayer: every call goes through the device, or does nothing once the
// device is gone.

AudioPlayer::AudioPlayer(AudioDevice* device, VoiceId voice, bool positional)
    : _device(device), _voice(voice), _positional(positional) {}

AudioPlayer::~AudioPlayer() {
    if (_device) _device->player_gone(*this);
}

void AudioPlayer::set_stream(PcmStreamPtr stream) {
    // The old source is stopped before it is replaced, and stopping clears the active flag, so
    // update() emits no finished for it. Setting either kind of source drops the other.
    if (_active) stop();
    _stream = std::move(stream);
    _generator.reset();
}

void AudioPlayer::set_generator(std::shared_ptr<GeneratorStream> generator) {
    if (_active) stop();
    _generator = std::move(generator);
    _stream.reset();
}

void AudioPlayer::play(double from_seconds) {
    if (_device) _device->player_play(*this, from_seconds);
}

void AudioPlayer::stop() {
    if (_device) _device->player_stop(*this);
    // Repeated here because without a device nothing else would clear the flag.
    _active = false;
}

double AudioPlayer::playback_position() const { return _device ? _device->player_position(*this) : 0.0; }

}  // namespace engine
