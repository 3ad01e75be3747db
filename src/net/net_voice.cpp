// Voice chat through Net: the talk control, the voice node made on demand,
// the server's relay and the client's receiving end.
#include <glm/geometric.hpp>

#include "audio/voice_node.h"
#include "engine/core/log.h"
#include "net/net.h"
#include "net/net_voice_link.h"

using engine::NetArgs;
using engine::NetValue;

bool NetVoiceLink::online() const { return _net.mode == Net::Mode::CLIENT; }

void NetVoiceLink::send_voice_up(const std::vector<uint8_t>& data) {
    _net.send(engine::NetTransport::SERVER_ID, "voice_up", {NetValue(engine::NetBytes(data))});
}

std::optional<glm::dvec3> NetVoiceLink::speaker_head(int peer) const { return _net.speaker_head(peer); }

void Net::_ensure_voice() {
    if (_voice || is_server() || !_config.make_voice) return;
    std::unique_ptr<VoiceNode> node = _config.make_voice();
    if (!node) return;
    if (!_voice_link) _voice_link = std::make_unique<NetVoiceLink>(*this);
    node->net = _voice_link.get();
    _voice = static_cast<VoiceNode*>(add_child(std::move(node)));
    _voice->set_name("Voice");
}

void Net::set_voice(VoiceNode* voice) {
    _voice = voice;
    if (!_voice) return;
    if (!_voice_link) _voice_link = std::make_unique<NetVoiceLink>(*this);
    if (!_voice->net) _voice->net = _voice_link.get();
}

std::string Net::talk(bool on) {
    _ensure_voice();
    if (!_voice) return on ? VoiceNode::OFF_IN_BUILD : "";
    if (!on) {
        _voice->stop_talk();
        return "";
    }
    return _voice->start_talk() ? "" : _voice->mic_problem;
}

std::optional<glm::dvec3> Net::speaker_head(int peer) const {
    auto it = peers.find(peer);
    if (it == peers.end() || !it->second.planet) return std::nullopt;
    const PeerEntry& e = it->second;
    if (now() - e.t > STALE_TIME) return std::nullopt;
    glm::dvec3 up(e.up);
    const double len = glm::length(up);
    up = len > 1e-6 ? up / len : glm::dvec3(0.0, 1.0, 0.0);
    return glm::dvec3(e.pos) + up * HEAD_HEIGHT;
}

void Net::srv_voice_up(const NetArgs& a) {
    const engine::NetBytes* data = a[0].bytes();
    if (!data) return;
    const int from = sender_id();
    std::vector<VoiceRelay::Place> roster;
    roster.reserve(peers.size());
    for (const auto& [id, e] : peers) roster.push_back({id, glm::dvec3(e.pos), e.planet});
    const std::vector<int> hearers = _voice_relay.route(from, data->size(), roster, now());
    for (int peer : hearers) send(peer, "voice_down", {NetValue(int64_t(from)), NetValue(*data)});
}

void Net::cli_voice_down(const NetArgs& a) {
    // Voice comes from the server alone, within the packet limits.
    if (sender_id() != engine::NetTransport::SERVER_ID || !_voice) return;
    const engine::NetBytes* data = a[1].bytes();
    if (!data || data->empty() || data->size() > VoiceRelay::VOICE_MAX_PACKET) return;
    _voice->hear(int(a[0].as_int()), *data);
}
