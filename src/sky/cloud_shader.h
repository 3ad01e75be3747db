#pragma once
// The cloud layer's surface: albedo from the tint and the vertex shade, a
// lightning glow, no highlights, and an ordered dither that dissolves the
// clouds between the fade distances.
#include <string_view>

class CloudShader {
public:
    static std::string_view code();
};
