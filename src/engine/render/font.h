#pragma once
// Text from TrueType files through stb_truetype, with a fallback chain (a
// glyph missing from the first face is taken from the next) and one glyph
// atlas per font, filled on demand and shared by every size. The atlas is an
// RGBA8 texture of white pixels whose alpha is the glyph coverage, so text
// draws with the same shader as any textured rectangle.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/texture.h"

namespace engine {

struct GlyphQuad {
    glm::vec2 p0, p1;    // pixel rectangle, y down
    glm::vec2 uv0, uv1;
};

class Font {
public:
    static constexpr int ATLAS_SIZE = 1024;

    // Faces that cannot be read are skipped with a warning; a font with no
    // face left is valid() false and lays out nothing.
    static std::shared_ptr<Font> load(const std::vector<std::filesystem::path>& chain);
    // DejaVu Sans from the resource folder, then a symbol face if one ships.
    static std::shared_ptr<Font> load_default();
    // The default font shared by every caller that holds it: 3D labels (machine
    // screens, nameplates, grave labels) use this, so a world of a hundred
    // furnaces reads the face once and keeps one 4 MB atlas, not a hundred.
    // Freed when the last holder lets go. Main thread only, like layout().
    static std::shared_ptr<Font> shared_default();

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool valid() const { return !_faces.empty(); }
    int face_count() const { return int(_faces.size()); }

    // Quads for UTF-8 text whose top-left corner is at origin; "\n" starts a
    // new line. Adds missing glyphs to the atlas.
    std::vector<GlyphQuad> layout(std::string_view text, float size_px, glm::vec2 origin = {0, 0});
    glm::vec2 measure(std::string_view text, float size_px);
    float line_height(float size_px) const;
    float ascent(float size_px) const;
    // True when some face of the chain has this code point.
    bool has_glyph(char32_t cp) const;

    const std::shared_ptr<Texture>& atlas() const { return _atlas; }

private:
    struct Face;
    struct Glyph {
        glm::vec2 uv0{0}, uv1{0};
        glm::vec2 offset{0};  // from the pen on the baseline to the bitmap's top-left
        glm::vec2 size{0};
        float advance = 0;
        int face = -1;
        int index = 0;
    };
    const Glyph& glyph(char32_t cp, int size_px);
    bool pack(int w, int h, glm::ivec2& at);

    std::vector<std::unique_ptr<Face>> _faces;
    std::map<std::pair<char32_t, int>, Glyph> _glyphs;
    std::shared_ptr<Texture> _atlas;  // its image is the only CPU copy of the glyphs
    glm::ivec2 _shelf_pos{1, 1};
    int _shelf_height = 0;

};

}  // namespace engine
