#pragma once
// The real backend over OpenAL Soft. Every source plays relative to a fixed
// listener: the device works out each player's position in the listener's
// frame and its distance gain itself (AL rolloff off), so AL only pans. That
// keeps a planet's tilted up vector and large coordinates out of AL's floats.
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/audio_device.h"

namespace engine {

class OpenAlAudio final : public AudioDevice {
public:
    // The default output device, or nullptr when there is none (OpenAL Soft
    // 1.19 does not fall back to its null driver without a sound card).
    static std::unique_ptr<OpenAlAudio> open_default();
    // A device that mixes into memory (stereo float at `rate`), for tests;
    // nullptr when the loopback extension is missing.
    static std::unique_ptr<OpenAlAudio> open_loopback(int rate);
    ~OpenAlAudio() override;

    std::string_view backend_name() const override { return _loopback ? "openal-loopback" : "openal"; }
    int mix_rate() const override { return _rate; }

    // Loopback devices only: mixes `frames` interleaved stereo float frames.
    bool render(float* out, int frames);

protected:
    void voice_start(VoiceId voice, const VoiceStart& start, const VoiceMix& mix) override;
    void voice_stop(VoiceId voice) override;
    void voice_mix(VoiceId voice, const VoiceMix& mix) override;
    bool voice_playing(VoiceId voice) const override;
    double voice_position(VoiceId voice) const override;
    void voice_release(VoiceId voice) override;
    void advance(double dt_seconds) override;

private:
    struct Voice {
        unsigned source = 0;  // 0 while not playing: sources are pooled
        PcmStreamPtr stream;
        std::shared_ptr<GeneratorStream> generator;
        bool positional = false;
        std::vector<unsigned> queued;  // generator buffers on the source
    };
    struct StreamBuffer {
        std::weak_ptr<const PcmStream> stream;
        unsigned buffer = 0;
    };

    OpenAlAudio(void* device, void* context, bool loopback, int rate);
    void make_current() const;
    unsigned take_source();
    void free_source(Voice& v);
    unsigned buffer_for(const PcmStreamPtr& stream);
    void apply_mix(unsigned source, const VoiceMix& mix);
    void feed(Voice& v);

    void* _device;
    void* _context;
    bool _loopback;
    int _rate;
    void* _render_fn = nullptr;
    std::map<VoiceId, Voice> _voices;
    std::vector<unsigned> _free_sources;
    int _sources_made = 0;
    std::map<const PcmStream*, StreamBuffer> _buffers;
    std::vector<unsigned> _spare_buffers;  // for generator chunks
    std::vector<float> _chunk;
    std::vector<int16_t> _pcm;
    bool _warned_sources = false;
};

}  // namespace engine
