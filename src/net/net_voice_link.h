#pragma once
// The voice node's road to Net: whether the game is online, voice_up to the
// server, and where each speaking peer's figure stands.
#include "audio/voice_node.h"

class Net;

class NetVoiceLink final : public VoiceLink {
public:
    explicit NetVoiceLink(Net& net) : _net(net) {}

    bool online() const override;
    void send_voice_up(const std::vector<uint8_t>& data) override;
    std::optional<glm::dvec3> speaker_head(int peer) const override;

private:
    Net& _net;
};
