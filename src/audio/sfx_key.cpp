/*
 * Joins names and numbers into text keys and reduces seeds to variant slots, a rule thunder
 * applies to v as well.
 */
#include "audio/sfx_key.h"

#include <algorithm>

#include "engine/core/int_math.h"

int SfxKey::variant(int64_t seed, int slots) { return int(engine::floor_mod(seed, int64_t(slots))); }

std::string SfxKey::of(std::string_view name, int64_t number) { return std::string(name) + std::to_string(number); }

std::string SfxKey::of(std::string_view name, std::string_view text, int64_t number) {
    return std::string(name) + std::string(text) + std::to_string(number);
}

// The underscore keeps pairs apart: 1 and 12 end in "1_12", while 11 and 2 end in "11_2".
std::string SfxKey::of_pair(std::string_view name, int64_t a, int64_t b) {
    return std::string(name) + std::to_string(a) + "_" + std::to_string(b);
}

std::string SfxKey::thunder(int64_t kind, int64_t v) {
    return "thunder:" + std::to_string(std::clamp<int64_t>(kind, 0, 2)) + ":" + std::to_string(variant(v, 2));
}
