// voice_lines <folder>: speaks every line of the tutorial table and every
// text of the item guide (the item card's voice line) with espeak-ng's
// Russian voice (a light female variant, as Iskra speaks of herself in the
// feminine) and writes <folder>/<key>.ogg for each. A line
// that fails is reported and the rest go on; the exit code counts failures.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <espeak-ng/speak_lib.h>

#include "ogg_mono.h"
#include "tutorial/tutorial_lines.h"
#include "ui/item_guide.h"
#include "voice_master.h"

namespace {

// The samples go to the buffer handed to espeak_Synth as its user data.
int collect(short* wav, int n, espeak_EVENT* events) {
    auto* sink = events ? static_cast<std::vector<float>*>(events->user_data) : nullptr;
    if (wav && sink)
        for (int k = 0; k < n; ++k) sink->push_back(float(wav[k]) / 32768.0f);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: voice_lines <output folder>\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
    if (rate <= 0 || espeak_SetVoiceByName("ru+f3") != EE_OK) {
        std::fprintf(stderr, "voice_lines: espeak-ng has no Russian voice here\n");
        return 2;
    }
    espeak_SetSynthCallback(collect);
    espeak_SetParameter(espeakRATE, 155, 0);
    espeak_SetParameter(espeakPITCH, 62, 0);
    espeak_SetParameter(espeakRANGE, 70, 0);
    int failed = 0;
    double total = 0.0;
    int spoken = 0;
    auto speak = [&](std::string_view key, std::string_view words) {
        std::vector<float> raw;
        const std::string text(words);
        espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &raw);
        espeak_Synchronize();
        const std::vector<float> line = VoiceMaster::finish(raw, rate);
        const std::filesystem::path file = dir / (std::string(key) + ".ogg");
        if (line.empty() || !write_ogg_mono(file, line, rate, -0.1f)) {
            std::fprintf(stderr, "voice_lines: %s failed\n", std::string(key).c_str());
            ++failed;
            return;
        }
        ++spoken;
        total += double(line.size()) / rate;
    };
    for (const TutorialLines::Line& l : TutorialLines::LINES) speak(l.key, l.text);
    for (const ItemGuide::Line& l : ItemGuide::lines()) speak(l.key, l.text);
    espeak_Terminate();
    std::printf("voice_lines: %d lines, %.0f s in %s\n", spoken, total, dir.string().c_str());
    return failed;
}
