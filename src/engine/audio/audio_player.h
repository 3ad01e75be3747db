#pragma once
// One playing sound: a flat player (heard the same everywhere) or a positional
// one (panned from where it is and quieter with distance). Made by an
// AudioDevice, which must outlive it. Main thread only.
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/audio/generator_stream.h"
#include "engine/audio/pcm_stream.h"
#include "engine/scene/signal.h"

namespace engine {

class AudioDevice;
using VoiceId = int64_t;

class AudioPlayer {
public:
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    // A new stream stops what was playing.
    void set_stream(PcmStreamPtr stream);
    const PcmStreamPtr& stream() const { return _stream; }
    void set_generator(std::shared_ptr<GeneratorStream> generator);
    const std::shared_ptr<GeneratorStream>& generator() const { return _generator; }

    void set_bus(std::string bus) { _bus = std::move(bus); }
    const std::string& bus() const { return _bus; }
    void set_volume_db(double db) { _volume_db = db; }
    double volume_db() const { return _volume_db; }
    // Pitch scales speed and frequency together; kept above 0.01.
    void set_pitch(double pitch) { _pitch = pitch < 0.01 ? 0.01 : pitch; }
    double pitch() const { return _pitch; }

    void set_positional(bool on) { _positional = on; }
    bool positional() const { return _positional; }
    void set_position(const glm::dvec3& world_pos) { _position = world_pos; }
    const glm::dvec3& position() const { return _position; }
    // Distance at which the level is the player's volume; it falls 6 dB per
    // doubling beyond it.
    void set_unit_size(double metres) { _unit_size = metres > 0.001 ? metres : 0.001; }
    double unit_size() const { return _unit_size; }
    // Silent beyond this distance (0: no limit).
    void set_max_distance(double metres) { _max_distance = metres; }
    double max_distance() const { return _max_distance; }
    // Ceiling of the level close to the source.
    void set_max_db(double db) { _max_db = db; }
    double max_db() const { return _max_db; }

    // Starts from an offset in seconds (clamped into the stream).
    void play(double from_seconds = 0.0);
    void stop();
    bool playing() const { return _active; }
    // Seconds into the stream of the sample now playing.
    double playback_position() const;
    // The linear gain of the last mix (volume, buses and distance).
    double effective_gain() const { return _gain; }

    // Emitted by AudioDevice::update once a stream that was not looping has
    // played to its end (not after stop()).
    Signal<> finished;

private:
    friend class AudioDevice;
    AudioPlayer(AudioDevice* device, VoiceId voice, bool positional);

    AudioDevice* _device;
    VoiceId _voice;
    PcmStreamPtr _stream;
    std::shared_ptr<GeneratorStream> _generator;
    std::string _bus = "Master";
    double _volume_db = 0.0;
    double _pitch = 1.0;
    bool _positional = false;
    glm::dvec3 _position{0.0};
    double _unit_size = 10.0;
    double _max_distance = 0.0;
    double _max_db = 3.0;
    bool _active = false;
    double _gain = 0.0;
};

}  // namespace engine
