#pragma once
// Voice: the player's voice chat. While the talk control is held it captures
// the microphone, packs it into 8 kHz voice bytes and sends a packet to the
// server every 0.06 s (online only; offline only `level` follows the
// microphone, for the house cat). Packets the server relays from nearby
// players play on a positional player at each speaker's head, so a voice
// comes from the speaking figure and fades with distance. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "audio/voice_node.h"
#include "audio/voice_packer.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/capture_device.h"
#include "engine/audio/generator_stream.h"
#include "engine/files/key_file.h"

class Voice final : public VoiceNode {
public:
    static constexpr double SEND_EVERY = 0.06;
    static constexpr double VOICE_RANGE = 40.0;
    static constexpr double BUFFER_SEC = 0.4;
    static constexpr double UNIT_SIZE = 9.0;
    static constexpr double MAX_DB = 6.0;
    static constexpr double MIN_VOLUME = 0.01;
    static constexpr double MIC_GAIN = 3.0;
    static constexpr double VOICE_VOLUME = 1.0;
    static constexpr const char* NO_MICROPHONE = "Микрофон не найден или недоступен — голосовой чат не работает";

    using SettingLookup = std::function<std::optional<engine::KeyValue>(std::string_view key)>;
    struct Links {
        engine::AudioDevice* audio = nullptr;            // the sound output (speakers, the "Mic" bus)
        std::unique_ptr<engine::CaptureDevice> capture;  // none: audio input is off in this build
        SettingLookup settings;                          // mic_gain and voice_volume, read on every use
    };

    explicit Voice(Links links);
    ~Voice() override;

    // What the network service is given to make the player's voice node on
    // the first talk request: the sound output, the kind of microphone and
    // the settings. The device must outlive every node it makes.
    static std::function<std::unique_ptr<VoiceNode>()> factory(engine::AudioDevice* audio, engine::CaptureKind capture,
                                                               SettingLookup settings);

    bool start_talk() override;
    void stop_talk() override;
    void hear(int peer, const std::vector<uint8_t>& data) override;
    void apply_volume() override;
    void forget(int peer) override { _voices.erase(peer); }

    // Loudness of the last packet (its peak × mic_gain); 0 while not talking.
    double level = 0.0;

    // Tests and tools.
    double send_left() const { return _send_left; }
    const VoicePacker& packer() const { return _packer; }
    engine::CaptureDevice* capture() const { return _links.capture.get(); }
    struct Speaker {
        std::unique_ptr<engine::AudioPlayer> player;
        std::shared_ptr<engine::GeneratorStream> pb;
    };
    const std::map<int, Speaker>& speakers() const { return _voices; }
    // Packets played so far, and packets sent.
    int64_t packets_heard() const { return _heard; }
    int64_t packets_sent() const { return _sent; }
    // Set-up is done when the node enters the tree; a node used on its own
    // (tools, tests) may run it and the frame step directly.
    void setup_mic();
    void capture_step(double dt_seconds);

protected:
    void _enter_tree() override { setup_mic(); }
    void _process(double dt_seconds) override;

private:
    double setting(std::string_view key, double fallback) const;
    double volume_db() const;
    void follow_speakers();

    Links _links;
    VoicePacker _packer;
    double _send_left = 0.0;
    bool _set_up = false;
    int64_t _heard = 0;
    int64_t _sent = 0;
    std::map<int, Speaker> _voices;
    std::vector<float> _frames;   // reused capture buffer
    std::vector<uint8_t> _bytes;  // reused packet bytes
    std::vector<float> _decoded;  // reused playback frames
};
