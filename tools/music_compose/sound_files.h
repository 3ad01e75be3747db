#pragma once
// Writing a rendered mix: MP3 through LAME (variable bit rate, with the tag
// that tells decoders the encoder's delay and padding, so a loop decodes to
// exactly its own length), and 16-bit WAV for listening.
#include <filesystem>

#include "stereo_buffer.h"

bool write_mp3(const std::filesystem::path& path, const StereoBuffer& mix, int vbr_quality = 5);
bool write_wav(const std::filesystem::path& path, const StereoBuffer& mix, double seconds = 0.0);
