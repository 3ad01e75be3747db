/*
 * Turns a line of text into voice codec bytes: clip, prepare, synthesise into a sample buffer,
 * resample, level, encode. Synthesis runs under the mutex because voice and parameters are global
 * to espeak, and a second caller would change them midway.
 */
#include "talk/espeak_voice.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>

#include "audio/voice_codec.h"
#include "engine/core/log.h"
#include "talk/resampler.h"
#include "talk/speech_text.h"

namespace {

// espeak calls this repeatedly with chunks of one line and finally with a null `wav`. `user_data`
// is the buffer pointer that speak() passed to espeak_Synth.
int collect(short* wav, int samples, espeak_EVENT* events) {
    if (wav && samples > 0 && events) {
        auto* out = static_cast<std::vector<int16_t>*>(events->user_data);
        if (out) out->insert(out->end(), wav, wav + samples);
    }
    return 0;  // go on
}

}  // namespace

EspeakVoice::EspeakVoice() {
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
    if (rate <= 0) {
        engine::log_error("[talk] espeak-ng не запустился: речи не будет");
        return;
    }
    espeak_SetSynthCallback(collect);
    if (espeak_SetVoiceByName("ru") != EE_OK) {
        engine::log_error("[talk] у espeak-ng нет русского голоса: речи не будет");
        // `_rate` is still 0 here, so the destructor will not terminate espeak a second time.
        espeak_Terminate();
        return;
    }
    _rate = rate;
    _resampler.emplace(rate, VoiceCodec::RATE);
}

EspeakVoice::~EspeakVoice() {
    if (_rate > 0) espeak_Terminate();
}

std::string EspeakVoice::clip_text(std::string_view text) {
    if (text.size() <= MAX_TEXT_BYTES) return std::string(text);
    // The space may sit at index 600 itself, which keeps exactly 600 bytes. Without a usable
    // space, a cut that would fall on the second byte of a Cyrillic letter moves back to 599.
    size_t cut = text.rfind(' ', MAX_TEXT_BYTES);
    if (cut == std::string_view::npos || cut == 0) {
        cut = MAX_TEXT_BYTES;
        // Never split a UTF-8 letter: step back to the start of one.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    }
    return std::string(text.substr(0, cut));
}

std::vector<uint8_t> EspeakVoice::speak(std::string_view text, const VoiceTraits& traits) {
    const std::string line = SpeechText::prepare(clip_text(text));
    if (!ready() || line.find_first_not_of(" \t\r\n") == std::string::npos) return {};
    std::vector<int16_t> pcm;
    {
        std::lock_guard lock(_mutex);
        if (espeak_SetVoiceByName(traits.variant.c_str()) != EE_OK) espeak_SetVoiceByName("ru");
        // Set for every line, since the values left in espeak belong to the previous speaker.
        espeak_SetParameter(espeakRATE, traits.rate, 0);
        espeak_SetParameter(espeakPITCH, traits.pitch, 0);
        espeak_SetParameter(espeakRANGE, traits.range, 0);
        espeak_Synth(line.c_str(), line.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &pcm);
        espeak_Synchronize();
    }
    const std::vector<float> voice = _resampler->convert(pcm);
    float peak = 0.0f;
    for (float s : voice) peak = std::max(peak, std::abs(s));
    // A peak of 0.25 gives a gain of 3.4. Near silence keeps gain 1, which avoids dividing by zero
    // and blowing up faint noise.
    const double gain = peak > 1e-4f ? PEAK / peak : 1.0;
    std::vector<uint8_t> bytes(voice.size());
    for (size_t i = 0; i < voice.size(); ++i) bytes[i] = VoiceCodec::encode(voice[i] * gain);
    return bytes;
}
