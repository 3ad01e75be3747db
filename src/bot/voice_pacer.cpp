/*
 * Queues speech bytes and pays them out in fixed chunks: add fills the queue, and tick counts time
 * down and cuts the chunks that fell due from the front.
 */
#include "bot/voice_pacer.h"

#include <algorithm>

void VoicePacer::add(const std::vector<uint8_t>& bytes) {
    if (_out.empty()) _send_left = 0.0;
    const size_t room = MAX_SPEECH > _out.size() ? MAX_SPEECH - _out.size() : 0;
    _out.insert(_out.end(), bytes.begin(), bytes.begin() + std::min(room, bytes.size()));
}

std::vector<std::vector<uint8_t>> VoicePacer::tick(double delta) {
    std::vector<std::vector<uint8_t>> chunks;
    if (_out.empty()) {
        _send_left = 0.0;
        return chunks;
    }
    _send_left -= delta;
    // A long frame sends every chunk that fell due in it, so the rate holds.
    while (_send_left <= 1e-9 && !_out.empty()) {
        // Added to, not reset, so an overshoot carries over: a 0.15 s frame starting at 0 goes
        // through -0.15, -0.09 and -0.03, sends three chunks and leaves 0.03.
        _send_left += SEND_EVERY;
        const size_t n = std::min(CHUNK, _out.size());
        chunks.emplace_back(_out.begin(), _out.begin() + long(n));
        _out.erase(_out.begin(), _out.begin() + long(n));
    }
    if (_out.empty()) _send_left = 0.0;
    return chunks;
}

void VoicePacer::clear() {
    _out.clear();
    _send_left = 0.0;
}
