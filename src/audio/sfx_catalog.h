#pragma once
// Every generator of the library by name, uncached, for tools that render or
// time them. `kind` is the generator's kind text, flag or kind number as text
// ("" takes the row's default); the seed goes through the same variant rule as
// the cached call.
#include <span>
#include <string_view>

#include "engine/audio/pcm_stream.h"

struct SfxGeneratorRow {
    std::string_view name;
    std::string_view default_kind;  // "" for generators without one
    engine::PcmStream (*build)(int64_t seed, std::string_view kind);
};

class SfxCatalog {
public:
    static std::span<const SfxGeneratorRow> rows();
    static const SfxGeneratorRow* find(std::string_view name);
    // The length of the atmospheric roar the catalog renders.
    static constexpr double ROAR_SECONDS = 6.0;
};
