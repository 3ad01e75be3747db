#pragma once
// Writes mono float samples as an Ogg Vorbis file (VBR).
#include <filesystem>
#include <vector>

bool write_ogg_mono(const std::filesystem::path& file, const std::vector<float>& mono, int rate, float quality);
