#include "net/voice_relay.h"

#include <cmath>

#include <glm/geometric.hpp>

std::vector<int> VoiceRelay::route(int sender, size_t bytes, const std::vector<Place>& roster, double now) {
    std::vector<int> out;
    if (bytes == 0 || bytes > VOICE_MAX_PACKET) return out;
    const Place* from = nullptr;
    for (const Place& p : roster)
        if (p.peer == sender) from = &p;
    // A speaker that has sent no state yet stands nowhere: nobody hears it.
    if (!from || !from->planet) return out;
    const int64_t second = int64_t(std::floor(now));
    // Peers come and go: budgets of past seconds are forgotten now and then.
    if (_spent.size() > PRUNE_AT) std::erase_if(_spent, [second](const auto& kv) { return kv.second.second < second; });
    Spent& spent = _spent[sender];
    if (spent.second != second) spent = {second, 0, 0};
    if (spent.bytes + int64_t(bytes) > BYTES_PER_SECOND || spent.packets >= PACKETS_PER_SECOND) return out;
    spent.bytes += int64_t(bytes);
    ++spent.packets;
    for (const Place& p : roster) {
        if (p.peer == sender || p.planet != from->planet) continue;
        if (glm::distance(p.pos, from->pos) <= VOICE_RANGE) out.push_back(p.peer);
    }
    return out;
}
