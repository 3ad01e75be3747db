#include "tutorial/tutorial_entry.h"

#include <filesystem>
#include <string>

#include "engine/audio/audio_decoder.h"
#include "engine/files/user_paths.h"
#include "tutorial/tutorial_progress.h"

bool TutorialEntry::graduated() { return TutorialProgress().graduated(); }

engine::PcmStreamPtr TutorialEntry::voice_stream(std::string_view key) {
    // Keys are the table's own names; anything that could leave the voice
    // folder is no key.
    if (key.empty() || key.find_first_of("/\\.") != std::string_view::npos) return nullptr;
    const std::filesystem::path file = engine::resource_path(std::string(VOICE_DIR) + std::string(key) + ".ogg");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
    return engine::AudioDecoder::load_ogg(file);
}
