#pragma once
// The tests' voice link: online as a client unless told otherwise, every
// packet sent kept in order with the test's clock at sending (0 without one),
// and a speaker's head only where the test put one.
#include <functional>
#include <map>
#include <vector>

#include "audio/voice_node.h"

struct FakeVoiceLink final : VoiceLink {
    bool is_online = true;
    std::vector<std::vector<uint8_t>> sent;
    std::vector<double> sent_at;
    std::function<double()> clock;
    std::map<int, glm::dvec3> heads;

    bool online() const override { return is_online; }
    void send_voice_up(const std::vector<uint8_t>& data) override {
        sent.push_back(data);
        sent_at.push_back(clock ? clock() : 0.0);
    }
    std::optional<glm::dvec3> speaker_head(int peer) const override {
        auto it = heads.find(peer);
        if (it == heads.end()) return std::nullopt;
        return it->second;
    }
    size_t total() const {
        size_t n = 0;
        for (const auto& s : sent) n += s.size();
        return n;
    }
};
