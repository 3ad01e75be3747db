/*
 * Derives a repeatable voice from a nickname by hashing it once and taking pitch, rate, range and
 * variant from different shifts of the same 64 bits. No state is kept, so equal input gives an
 * equal voice.
 */
#include "talk/voice_traits.h"

#include "engine/core/hash.h"

namespace {

// The hash picks by index modulo the table size, so reordering or resizing either table gives
// existing nicknames another voice.
constexpr std::string_view MALE_VARIANTS[] = {"ru+m1", "ru+m2", "ru+m3", "ru+m4", "ru+m7"};
constexpr std::string_view FEMALE_VARIANTS[] = {"ru+f1", "ru+f2", "ru+f3", "ru+f4"};

}  // namespace

uint64_t VoiceTraits::hash_text(std::string_view text) {
    // FNV-1a over the bytes, then the splitmix finaliser for well-spread bits.
    uint64_t h = 0xcbf29ce484222325ull;
    // Unsigned bytes matter: a signed char would sign-extend Cyrillic bytes and change the hash.
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return engine::mix64(h);
}

VoiceTraits VoiceTraits::of(std::string_view nickname, bool female) {
    const uint64_t h = hash_text(nickname);
    VoiceTraits t;
    // The + 1 makes both bounds reachable: h % 61 is 0..60, so pitch is 20..80. Rate likewise gets
    // 150..185, and range 35..75.
    t.pitch = PITCH_LO + int(h % uint64_t(PITCH_HI - PITCH_LO + 1));
    t.rate = RATE_LO + int((h >> 16) % uint64_t(RATE_HI - RATE_LO + 1));
    t.range = 35 + int((h >> 32) % 41);
    // The flag only chooses the table; pitch, rate and range stay the same for a nickname.
    if (female)
        t.variant = FEMALE_VARIANTS[(h >> 48) % std::size(FEMALE_VARIANTS)];
    else
        t.variant = MALE_VARIANTS[(h >> 48) % std::size(MALE_VARIANTS)];
    return t;
}
