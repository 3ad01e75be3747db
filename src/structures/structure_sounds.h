#pragma once
// The town's door and fountain and the landing pods' and their wrecks'
// sounds, made by the game's sound library and played through the client's
// output (app/scene_structure_sounds.h). None on servers and bots, which have
// neither: the door then slides, the fountain runs and the pods fall
// silently, and alike.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/audio/audio_player.h"
#include "engine/audio/pcm_stream.h"

class StructureSounds {
public:
    using Done = std::function<void(engine::PcmStreamPtr)>;
    virtual ~StructureSounds() = default;
    // A player of the client's output (the town's door and fountain make it
    // positional themselves), and a positional one (the pods).
    virtual std::unique_ptr<engine::AudioPlayer> make_player() = 0;
    virtual std::unique_ptr<engine::AudioPlayer> make_positional_player() = 0;
    // The door's motor on `player`, opening or shutting.
    virtual void play_slide(engine::AudioPlayer& player, bool open) = 0;
    // The fountain's water; `done` is called later on the main thread (it is
    // made on a worker the first time).
    virtual void request_fountain(Done done) = 0;
    // The entry roar of `seconds`, built on a worker from these plain values;
    // `done` is called later on the main thread.
    virtual void request_roar(int64_t seed, double seconds, int kind, Done done) = 0;
    // The wreck's impact of `kind`, built on a worker; `done` as above.
    virtual void request_impact(int64_t seed, int kind, Done done) = 0;
    // The sonic boom and the wreck's crackling fire bed, from the library's cache.
    virtual engine::PcmStreamPtr sonic_boom(int64_t seed) = 0;
    virtual engine::PcmStreamPtr fire(int64_t seed) = 0;
};
