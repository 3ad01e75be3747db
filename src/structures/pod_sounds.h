#pragma once
// The falling pods' and their wrecks' sounds, made by the game's sound library and played
// through the client's output. Left empty on servers and bots: the pods then
// fall silently, and fall alike.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/audio/audio_player.h"
#include "engine/audio/pcm_stream.h"

struct PodSounds {
    // A positional player of the client's output.
    std::function<std::unique_ptr<engine::AudioPlayer>()> make_player;
    // The entry roar of `seconds`, built on a worker from these plain values;
    // `done` is called later on the main thread.
    std::function<void(int64_t seed, double seconds, int kind, std::function<void(engine::PcmStreamPtr)> done)> roar;
    // The sonic boom, from the library's cache.
    std::function<engine::PcmStreamPtr(int64_t seed)> sonic_boom;

    // The wreck's impact of `kind`, built on a worker; `done` is called
    // later on the main thread.
    std::function<void(int64_t seed, int kind, std::function<void(engine::PcmStreamPtr)> done)> impact;
    // The wreck's crackling fire bed, from the library's cache.
    std::function<engine::PcmStreamPtr(int64_t seed)> fire;

    bool on() const { return bool(make_player); }
};
