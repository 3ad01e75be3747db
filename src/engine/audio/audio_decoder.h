#pragma once
// Decodes sound files into PCM streams: Ogg Vorbis (stb_vorbis) and MP3
// (libmpg123), chosen by the file's extension. Any thread may call it.
#include <filesystem>
#include <memory>

#include "engine/audio/pcm_stream.h"

namespace engine {

class AudioDecoder {
public:
    // nullptr when the file is missing, of another kind or cannot be decoded.
    // The stream is the caller's until shared, so it may still set its loop.
    static std::shared_ptr<PcmStream> load_file(const std::filesystem::path& path);
    static std::shared_ptr<PcmStream> load_ogg(const std::filesystem::path& path);
    static std::shared_ptr<PcmStream> load_mp3(const std::filesystem::path& path);
};

}  // namespace engine
