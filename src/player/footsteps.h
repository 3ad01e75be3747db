#pragma once
// Footstep samples by surface: the recorded samples in sounds/footsteps/<sub>/
// of the resource folder, else the sound library's synthesised step. Each
// surface folder is listed once and each file loaded once for the life of
// the picker; the hero and the remote players' figures share one picker.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/pcm_stream.h"
#include "engine/core/rng.h"

class Sfx;

struct StepKind {
    std::string_view kind;
    std::string_view folder;
    double pitch;
};

struct StepPick {
    engine::PcmStreamPtr stream;  // null only without a sound library
    double pitch = 1.0;
};

class Footsteps {
public:
    static constexpr StepKind KINDS[] = {
        {"grass", "grass", 1.0},   {"leaves", "leaves", 1.0}, {"dirt", "dirt", 1.0},
        {"sand", "sand", 1.0},     {"stone", "stone", 1.0},   {"gravel", "gravel", 1.0},
        {"wood", "wood", 1.0},     {"metal", "metal", 1.0},   {"snow", "snow", 1.0},
        {"water", "water_stereofix", 1.0}, {"resin", "slime", 0.9}, {"slag", "gravel", 0.8},
        {"glass", "glass", 1.0},   {"ladder", "ladder", 1.0},
    };
    static constexpr std::string_view FOLDER = "sounds/footsteps";

    struct Lists {
        std::vector<std::filesystem::path> walk, run;
    };

    // `root` is the resource folder; `sfx` the fallback's library (may be null).
    Footsteps(std::filesystem::path root, Sfx* sfx, int64_t seed);

    StepPick pick(std::string_view kind, bool running);
    // The cached lists of one kind ("%s/%d" keyed, both filled at once).
    const std::vector<std::filesystem::path>& files(std::string_view kind, bool running);
    static const StepKind* kind_row(std::string_view kind);
    int listings() const { return _listings; }
    int loads() const { return _loads; }

private:
    StepPick _synth(std::string_view kind);

    std::filesystem::path _root;
    Sfx* _sfx;
    engine::Rng _rng;
    std::map<std::string, std::vector<std::filesystem::path>> _files;
    std::map<std::string, engine::PcmStreamPtr> _samples;  // null: the file would not load
    int _listings = 0;
    int _loads = 0;
};
