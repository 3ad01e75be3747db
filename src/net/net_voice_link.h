#pragma once
// The voice node's road to Net, and Net's voice chat: whether the game is
// online, voice_up to the server, where each speaking peer's figure stands;
// the voice node in use, the server's relay of what one player says to those
// who hear it, and the client's receiving end. Net owns one.
#include <optional>

#include "audio/voice_node.h"
#include "engine/net/net_value.h"
#include "net/voice_relay.h"

class Net;

class NetVoiceLink final : public VoiceLink {
public:
    explicit NetVoiceLink(Net& net) : _net(net) {}

    bool online() const override;
    void send_voice_up(const std::vector<uint8_t>& data) override;
    // Where a remote player's head is while its figure is shown here: its
    // fresh state on the roster, Net::HEAD_HEIGHT above its feet.
    std::optional<glm::dvec3> speaker_head(int peer) const override;

    // A bot puts its own voice node in place before joining; Net puts the one
    // it makes on the first talk request.
    void set_voice(VoiceNode* voice);
    // The voice node in use, null before the first talk request.
    VoiceNode* voice() const { return _voice; }
    // Server: what `from` said, passed to every peer that hears it.
    void relay(int from, const engine::NetBytes& data);
    // Client: what `peer` said, as the server passed it on.
    void hear(int peer, const engine::NetBytes& data);

private:
    Net& _net;
    VoiceNode* _voice = nullptr;
    VoiceRelay _relay;
};
