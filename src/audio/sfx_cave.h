#pragma once
// Cave ambience: nine kinds of cave sound wet with a small reverberation, a
// looping fly swarm and the scare screech.
#include <array>
#include <cstdint>
#include <string_view>

#include "audio/sfx_dsp.h"
#include "engine/audio/pcm_stream.h"

class SfxCave {
public:
    // The ambient kinds; "bubble" and "web" are made too but played on events.
    static constexpr std::array<std::string_view, 7> CAVE_SOUNDS = {"drip",  "knock", "whisper", "scratch",
                                                                    "steps", "groan", "moan"};
    static constexpr std::array<std::string_view, 9> CAVE_KINDS = {
        "drip", "knock", "whisper", "scratch", "steps", "groan", "moan", "bubble", "web"};

    // v is the variant slot 0..3; a kind outside the nine gives 0.1 s of silence.
    static engine::PcmStream cave(std::string_view kind, int v);
    // Loops forward over its whole 1.2 s.
    static engine::PcmStream flies();
    // v is 0 or 1.
    static engine::PcmStream screech(int v);

private:
    // The dry sound followed by `tail` s of silence, through four feedback combs.
    static sfx_dsp::Samples _cave_verb(sfx_dsp::Samples x, double wet, double tail);
};
