#pragma once
// Rain and snow drops: a flat colour, thrown away under the top of their
// column by the rain mask (roofs, tunnels, tree crowns). Outside the mask's
// square, and before the first mask is whole, nothing is thrown away.
#include <string_view>

class PrecipitationShader {
public:
    static std::string_view code();
};
