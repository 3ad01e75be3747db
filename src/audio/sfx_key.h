#pragma once
// The text keys of the sound cache and the variant rule.
#include <cstdint>
#include <string>
#include <string_view>

class SfxKey {
public:
    // seed modulo `slots`, taken non-negative: -1 gives slots - 1.
    static int variant(int64_t seed, int slots = 4);
    // name followed by the decimal number, e.g. "hurt3".
    static std::string of(std::string_view name, int64_t number);
    // name, text, then the number, e.g. "step_grass2".
    static std::string of(std::string_view name, std::string_view text, int64_t number);
    // name, a, "_", b, e.g. "crash1_0".
    static std::string of_pair(std::string_view name, int64_t a, int64_t b);
    // "thunder:%d:%d" with the kind clamped to 0..2 and v reduced modulo 2.
    static std::string thunder(int64_t kind, int64_t v);
};
