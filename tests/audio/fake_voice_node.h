#pragma once
// The tests' voice node: a microphone that never starts, the bytes heard per
// peer summed, and each volume application counted.
#include <map>
#include <vector>

#include "audio/voice_node.h"

struct FakeVoiceNode final : VoiceNode {
    std::map<int, size_t> heard;
    int volume_applied = 0;
    bool start_talk() override { return false; }
    void stop_talk() override {}
    void hear(int peer, const std::vector<uint8_t>& data) override { heard[peer] += data.size(); }
    void apply_volume() override { ++volume_applied; }
    void forget(int) override {}
};
