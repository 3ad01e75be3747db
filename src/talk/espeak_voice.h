#pragma once
// Speech for bots: espeak-ng's Russian voice, shaped per bot (VoiceTraits),
// converted to 8000 samples a second and encoded in the game's voice codec,
// ready to go out as voice packets unchanged. espeak keeps one global state,
// so one object serves the whole program and its calls take turns.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "talk/resampler.h"
#include "talk/voice_traits.h"

class EspeakVoice {
public:
    // Longer texts are cut at a word: no bot line is meant to run longer.
    static constexpr size_t MAX_TEXT_BYTES = 600;
    // The loudest sample of a line after levelling, of full scale.
    static constexpr double PEAK = 0.85;

    EspeakVoice();
    ~EspeakVoice();
    EspeakVoice(const EspeakVoice&) = delete;
    EspeakVoice& operator=(const EspeakVoice&) = delete;

    // False when espeak or its Russian voice could not be loaded.
    bool ready() const { return _rate > 0; }

    // Voice codec bytes of the spoken text; empty for an empty text or when
    // not ready.
    std::vector<uint8_t> speak(std::string_view text, const VoiceTraits& traits);

    static std::string clip_text(std::string_view text);

private:
    std::mutex _mutex;
    int _rate = 0;  // espeak's output rate
    std::optional<Resampler> _resampler;
};
