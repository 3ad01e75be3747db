#pragma once
// Skin codes (profession × 2 + 1 for female), their titles and the starting
// kit of each profession. Looks and models come with the hero picker.
#include <span>
#include <string_view>

#include "items/contents.h"

class Skins {
public:
    static constexpr int COUNT = 12;
    static constexpr int PROFESSIONS = 6;

    static int valid(int code) { return code >= 0 && code < COUNT ? code : 0; }
    static int prof(int code) { return valid(code) / 2; }
    static bool female(int code) { return valid(code) % 2 == 1; }
    static std::string_view title(int code);
    // The profession's kit as [item, count] rows; every kit starts with a workbench.
    static std::span<const ItemStack> kit(int code);
};
