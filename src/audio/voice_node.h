#pragma once
// What the network service asks of a voice node: the player's own voice
// (Voice) on a client, or a bot's voice in a bot process. Any node that
// offers these operations will do.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/node.h"

// The voice node's road to the network service.
class VoiceLink {
public:
    virtual ~VoiceLink() = default;
    // In online play as a client: packets are sent only then.
    virtual bool online() const = 0;
    // voice_up(data) to the server: unreliable ordered, channel 2.
    virtual void send_voice_up(const std::vector<uint8_t>& data) = 0;
    // The head of the peer's figure (1.6 m above its feet) while the peer is
    // shown on this client; nothing when it is not (another planet, not yet
    // seen, or gone).
    virtual std::optional<glm::dvec3> speaker_head(int peer) const = 0;
};

class VoiceNode : public engine::Node {
public:
    // The reason given when this build has no audio input.
    static constexpr const char* OFF_IN_BUILD = "Голосовой чат в этой сборке не работает — дождитесь обновления";

    VoiceNode() : engine::Node("Voice") {}

    // Starts capture; false with mic_problem set when it cannot.
    virtual bool start_talk() = 0;
    virtual void stop_talk() = 0;
    // Plays a packet the server relayed from `peer`.
    virtual void hear(int peer, const std::vector<uint8_t>& data) = 0;
    // Applies the voice_volume setting to every speaker.
    virtual void apply_volume() = 0;
    virtual void forget(int peer) = 0;

    VoiceLink* net = nullptr;  // set by its creator right after creation
    std::string mic_problem;
    bool talking = false;
    bool mic_ok = false;
};
