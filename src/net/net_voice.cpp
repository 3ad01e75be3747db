// Voice chat through Net: the talk control, the voice node made on demand,
// the server's relay and the client's receiving end.
#include <glm/geometric.hpp>

#include "audio/voice_node.h"
#include "engine/core/log.h"
#include "net/net.h"
#include "net/net_voice_link.h"

using engine::NetArgs;
using engine::NetValue;

// Carries speech both ways: a client's packets go up as voice_up, the server passes each one as
// voice_down to the peers its relay picks, and a receiving client hands it to its voice node. That
// node is made by the first talk request, or put in place beforehand, and until one exists
// arriving speech is dropped.
bool NetVoiceLink::online() const { return _net.mode == Net::Mode::CLIENT; }

void NetVoiceLink::send_voice_up(const std::vector<uint8_t>& data) {
    _net.send(engine::NetTransport::SERVER_ID, "voice_up", {NetValue(engine::NetBytes(data))});
}

std::optional<glm::dvec3> NetVoiceLink::speaker_head(int peer) const {
    auto it = _net.peers.find(peer);
    if (it == _net.peers.end() || !it->second.planet) return std::nullopt;
    const Net::PeerEntry& e = it->second;
    // A peer silent for longer than STALE_TIME has no head to speak from, even while its entry is
    // still on the roster.
    if (_net.now() - e.t > Net::STALE_TIME) return std::nullopt;
    glm::dvec3 up(e.up);
    const double len = glm::length(up);
    // An up vector of almost no length would divide into NaN or huge values, so +Y stands in for
    // it.
    up = len > 1e-6 ? up / len : glm::dvec3(0.0, 1.0, 0.0);
    return glm::dvec3(e.pos) + up * Net::HEAD_HEIGHT;
}

void NetVoiceLink::set_voice(VoiceNode* voice) {
    _voice = voice;
    // A link the node already has is kept, so a node may arrive with its own.
    if (_voice && !_voice->net) _voice->net = this;
}

void NetVoiceLink::relay(int from, const engine::NetBytes& data) {
    std::vector<VoiceRelay::Place> roster;
    roster.reserve(_net.peers.size());
    for (const auto& [id, e] : _net.peers) roster.push_back({id, glm::dvec3(e.pos), e.planet});
    const std::vector<int> hearers = _relay.route(from, data.size(), roster, _net.now());
    for (int peer : hearers) _net.send(peer, "voice_down", {NetValue(int64_t(from)), NetValue(data)});
}

void NetVoiceLink::hear(int peer, const engine::NetBytes& data) {
    if (_voice) _voice->hear(peer, data);
}

void Net::_ensure_voice() {
    if (_voice_link.voice() || is_server() || !_config.make_voice) return;
    std::unique_ptr<VoiceNode> node = _config.make_voice();
    if (!node) return;
    // Filled in before add_child takes ownership, so the node has its road to Net by the time it
    // is attached; the raw pointer kept afterwards does not own it.
    node->net = &_voice_link;
    auto* voice = static_cast<VoiceNode*>(add_child(std::move(node)));
    voice->set_name("Voice");
    _voice_link.set_voice(voice);
}

std::string Net::talk(bool on) {
    _ensure_voice();
    VoiceNode* voice = _voice_link.voice();
    // An empty string means success. Letting go of the talk control with no node is a success too,
    // while pressing it reports that voice is off.
    if (!voice) return on ? VoiceNode::OFF_IN_BUILD : "";
    if (!on) {
        voice->stop_talk();
        return "";
    }
    return voice->start_talk() ? "" : voice->mic_problem;
}

void Net::srv_voice_up(const NetArgs& a) {
    if (const engine::NetBytes* data = a[0].bytes()) _voice_link.relay(sender_id(), *data);
}

void Net::cli_voice_down(const NetArgs& a) {
    // Voice comes from the server alone, within the packet limits.
    if (sender_id() != engine::NetTransport::SERVER_ID || !_voice_link.voice()) return;
    const engine::NetBytes* data = a[1].bytes();
    if (!data || data->empty() || data->size() > VoiceRelay::VOICE_MAX_PACKET) return;
    _voice_link.hear(int(a[0].as_int()), *data);
}
