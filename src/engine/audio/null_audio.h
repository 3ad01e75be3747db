#pragma once
// The silent backend for servers, bots, tests and machines without a sound
// card. It plays nothing, but keeps time as a device would (a voice ends once
// its stream has run out at its pitch, a generator is drained at its rate) and
// records the requests, so a test can see that a sound was asked for. Only
// the latest are kept: a bot's process plays every sound and voice of hours
// of play here, and each record holds its stream.
#include <climits>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/audio/audio_device.h"

namespace engine {

struct NullPlayRecord {
    VoiceId voice = 0;
    PcmStreamPtr stream;
    bool generator = false;
    double from_seconds = 0.0;
    VoiceMix mix;
};

class NullAudio final : public AudioDevice {
public:
    explicit NullAudio(int mix_rate = 44100) : _rate(mix_rate) {}

    std::string_view backend_name() const override { return "null"; }
    int mix_rate() const override { return _rate; }

    // Records kept: at least the last PLAYS_KEPT, at most twice as many.
    static constexpr size_t PLAYS_KEPT = 256;

    // Every play asked for since the start, kept or not.
    int play_count() const { return _play_count < INT_MAX ? int(_play_count) : INT_MAX; }
    const std::vector<NullPlayRecord>& plays() const { return _plays; }
    int stop_count() const { return _stops; }
    // The mix a voice got last, or nullptr when it never played.
    const VoiceMix* last_mix(VoiceId voice) const;

protected:
    void voice_start(VoiceId voice, const VoiceStart& start, const VoiceMix& mix) override;
    void voice_stop(VoiceId voice) override;
    void voice_mix(VoiceId voice, const VoiceMix& mix) override;
    bool voice_playing(VoiceId voice) const override;
    double voice_position(VoiceId voice) const override;
    void voice_release(VoiceId voice) override { _voices.erase(voice); }
    void advance(double dt_seconds) override;

private:
    struct Voice {
        PcmStreamPtr stream;
        std::shared_ptr<GeneratorStream> generator;
        double position = 0.0;  // seconds into the stream
        bool playing = false;
        VoiceMix mix;
    };
    int _rate;
    std::map<VoiceId, Voice> _voices;
    std::vector<NullPlayRecord> _plays;
    int64_t _play_count = 0;
    int _stops = 0;
};

}  // namespace engine
