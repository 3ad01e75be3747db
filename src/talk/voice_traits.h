#pragma once
// A bot's own voice: espeak's pitch, pitch range and speed and the voice
// variant, drawn from a hash of its nickname, so every bot keeps one voice
// across restarts and two bots rarely sound alike. A female skin picks from
// the female variants.
#include <cstdint>
#include <string>
#include <string_view>

struct VoiceTraits {
    int pitch = 50;  // espeak's base pitch, 0..100
    int range = 50;  // espeak's pitch range, 0..100
    int rate = 165;  // words a minute
    std::string variant;  // espeak voice name, e.g. "ru+m3"

    // Bounds that keep the voice understandable and a 10-word line at 2..5 s.
    static constexpr int PITCH_LO = 20, PITCH_HI = 80;
    static constexpr int RATE_LO = 150, RATE_HI = 185;

    static VoiceTraits of(std::string_view nickname, bool female);
    // The 64-bit text hash the traits are drawn from.
    static uint64_t hash_text(std::string_view text);
};
