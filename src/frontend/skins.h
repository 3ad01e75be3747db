#pragma once
// Skin codes (profession × 2 + 1 for female), the profession table with its
// titles, descriptions and pack colours, the starting kit of each profession,
// the skin texture paths and the look a bot picks for itself.
#include <span>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "items/contents.h"

class Skins {
public:
    static constexpr int COUNT = 12;
    static constexpr int PROFESSIONS = 6;
    static constexpr std::string_view MODEL = "models/Colonist/colonist.glb";

    static int valid(int code) { return code >= 0 && code < COUNT ? code : 0; }
    static int prof(int code) { return valid(code) / 2; }
    static bool female(int code) { return valid(code) % 2 == 1; }
    static int make(int profession, bool is_female);
    static std::string_view id_of(int code);
    static std::string_view title(int code);
    static std::string_view about(int code);
    static glm::dvec3 pack_colour(int code);
    // "models/Colonist/skins/<id>_<m|f>.png", relative to the resource folder.
    static std::string texture_path(int code);
    // The profession's own variant of a clip ("Greet_farm").
    static std::string clip_variant(std::string_view base, int code);
    // The profession's kit as [item, count] rows; every kit starts with a workbench.
    static std::span<const ItemStack> kit(int code);
    // "верстак, каменная кирка, медный провод ×4, железный слиток ×2".
    static std::string kit_text(int code);
    // A bot's look: a profession its role may take, chosen by its name.
    static int for_bot(std::string_view bot_name, std::string_view role, bool is_female);
    // The professions a bot of a role may take (all six for other roles).
    static std::span<const int> bot_professions(std::string_view role);
};
