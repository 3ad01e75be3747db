#pragma once
// Hearing players: turning an utterance's voice bytes into text. Recognising
// Russian speech needs a trained model, and this machine has none, so every
// utterance is heard as nothing (bots then stay silent, as they do for any
// empty text) and the service says so once in its log.
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

class Hearing {
public:
    // The text said in the utterance: always "" here.
    std::string hear(std::string_view voice_bytes);

private:
    std::once_flag _told;
};
