#pragma once
// Breaking UTF-8 text into lines that fit a width: at spaces where it can, and
// inside a word, between code points, where a word alone is too wide.
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/font.h"

namespace engine {

std::vector<std::string> wrap_text(Font& font, std::string_view text, float size_px, float width_px);
// The first max_points code points of text (whole code points, never half of one).
std::string cut_code_points(std::string_view text, size_t max_points);
size_t count_code_points(std::string_view text);

}  // namespace engine
