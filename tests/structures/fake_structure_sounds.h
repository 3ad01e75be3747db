#pragma once
// The tests' structure sounds: players on a null output, each built sound's
// ask kept with its answer for the test to give (or never give), the fire
// bed and the boom handed back as set (none by default) and the door's
// slides counted.
#include <functional>
#include <vector>

#include "engine/audio/null_audio.h"
#include "structures/structure_sounds.h"

class FakeStructureSounds final : public StructureSounds {
public:
    struct Ask {
        int64_t seed = 0;
        double seconds = 0.0;  // the roar's; 0 for the others
        int kind = -1;
        Done done;
    };
    explicit FakeStructureSounds(engine::NullAudio& out) : _out(out) {}

    std::unique_ptr<engine::AudioPlayer> make_player() override { return _out.create_player(); }
    std::unique_ptr<engine::AudioPlayer> make_positional_player() override { return _out.create_positional_player(); }
    void play_slide(engine::AudioPlayer& player, bool) override {
        ++slides;
        player.play();
    }
    void request_fountain(Done done) override { fountain.push_back({0, 0.0, -1, std::move(done)}); }
    void request_roar(int64_t seed, double seconds, int kind, Done done) override {
        roars.push_back({seed, seconds, kind, std::move(done)});
    }
    void request_impact(int64_t seed, int kind, Done done) override {
        impacts.push_back({seed, 0.0, kind, std::move(done)});
    }
    engine::PcmStreamPtr sonic_boom(int64_t) override { return boom; }
    engine::PcmStreamPtr fire(int64_t) override { return fire_bed; }

    std::vector<Ask> fountain, roars, impacts;
    engine::PcmStreamPtr boom, fire_bed;
    int slides = 0;

private:
    engine::NullAudio& _out;
};
