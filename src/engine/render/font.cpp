/*
 * Rasterizes glyphs with stb_truetype into one shared atlas texture and lays text out as quads
 * that sample it. A font is a chain of faces, and each character comes from the first face that
 * has it. Both layout and measure go through glyph(), which rasterizes on first use and caches by
 * character and whole pixel size, so even measuring can add to the atlas. When the atlas fills up,
 * it and the cache are emptied together, which makes earlier quads stale.
 */
#include "engine/render/font.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include <stb_truetype.h>

#include "engine/core/log.h"
#include "engine/files/mapped_file.h"
#include "engine/files/user_paths.h"
#include "engine/render/utf8.h"

namespace engine {

struct Font::Face {
    // Mapped, not read: the symbol face is megabytes, of which a game reads
    // the few glyphs the main face lacks.
    std::unique_ptr<MappedFile> file;
    // Keeps pointing into the mapped file's bytes rather than copying them, so the mapping has to
    // live as long as this struct is in use.
    stbtt_fontinfo info{};
};

Font::Font() {
    // White texels with zero alpha, so bilinear sampling at glyph edges never
    // bleeds a dark fringe.
    Image blank(ATLAS_SIZE, ATLAS_SIZE, ImageFormat::RGBA8);
    blank.fill({1, 1, 1, 0});
    _atlas = std::make_shared<Texture>(std::move(blank), TextureOptions{TextureFilter::Linear, false, false, false, true});
}

Font::~Font() = default;

// Files that are missing or unreadable are skipped with a warning, so the result is never null but
// may have no faces; such a font measures as zero and lays out nothing.
std::shared_ptr<Font> Font::load(const std::vector<std::filesystem::path>& chain) {
    auto font = std::make_shared<Font>();
    for (const std::filesystem::path& p : chain) {
        auto face = std::make_unique<Face>();
        face->file = MappedFile::open(p);
        if (!face->file) {
            log_warn(strf("[render] font not found: %s", path_to_utf8(p).c_str()));
            continue;
        }
        const unsigned char* data = face->file->data();
        const size_t size = face->file->size();
        // The table directory must fit before stb_truetype may look inside.
        const int offset = size >= 12 ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
        if (offset < 0 || size_t(offset) + 12 > size || !stbtt_InitFont(&face->info, data, offset)) {
            log_warn(strf("[render] not a readable font: %s", path_to_utf8(p).c_str()));
            continue;
        }
        font->_faces.push_back(std::move(face));
    }
    return font;
}

std::shared_ptr<Font> Font::load_default() {
    std::vector<std::filesystem::path> chain{resource_path("fonts/DejaVuSans.ttf")};
    const std::filesystem::path symbols = resource_path("fonts/Symbola.ttf");
    std::error_code ec;
    // The symbol face is optional: testing for it first avoids a warning from load, and the error
    // code form does not throw.
    if (std::filesystem::exists(symbols, ec)) chain.push_back(symbols);
    return load(chain);
}

std::shared_ptr<Font> Font::shared_default() {
    // A weak handle: the cache never outlives the labels, so the atlas
    // texture is not left to static destruction after the renderer is gone.
    static std::mutex lock;
    static std::weak_ptr<Font> cache;
    const std::lock_guard<std::mutex> hold(lock);
    // Once the last holder lets go, this yields null and the next call loads the font again. The
    // mutex stays held during the load so that two threads cannot each build a copy.
    std::shared_ptr<Font> font = cache.lock();
    if (!font) {
        font = load_default();
        cache = font;
    }
    return font;
}

float Font::ascent(float size_px) const {
    if (_faces.empty()) return 0;
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&_faces[0]->info, &asc, &desc, &gap);
    return float(asc) * stbtt_ScaleForPixelHeight(&_faces[0]->info, size_px);
}

float Font::line_height(float size_px) const {
    if (_faces.empty()) return 0;
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&_faces[0]->info, &asc, &desc, &gap);
    // The descent is negative in font units, so subtracting it adds the part below the baseline.
    // The scale maps ascent minus descent to size_px, so with no line gap a size of 16 gives a
    // line height of 16.
    return float(asc - desc + gap) * stbtt_ScaleForPixelHeight(&_faces[0]->info, size_px);
}

bool Font::has_glyph(char32_t cp) const {
    for (const auto& f : _faces)
        if (stbtt_FindGlyphIndex(&f->info, int(cp)) != 0) return true;
    return false;
}

// Fills the atlas in rows, left to right, with one texel between glyphs so that linear filtering
// does not pick up a neighbour. A glyph 10 wide placed at x = 1 moves the next one to x = 12. A
// row is as tall as its tallest glyph, and space is never given back singly. False means no room.
bool Font::pack(int w, int h, glm::ivec2& at) {
    if (w + 2 > ATLAS_SIZE || h + 2 > ATLAS_SIZE) return false;
    if (_shelf_pos.x + w + 1 > ATLAS_SIZE) {
        _shelf_pos = {1, _shelf_pos.y + _shelf_height + 1};
        _shelf_height = 0;
    }
    if (_shelf_pos.y + h + 1 > ATLAS_SIZE) return false;
    at = _shelf_pos;
    _shelf_pos.x += w + 1;
    _shelf_height = std::max(_shelf_height, h);
    return true;
}

const Font::Glyph& Font::glyph(char32_t cp, int size_px) {
    const auto key = std::make_pair(cp, size_px);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;
    Glyph g;
    for (int fi = 0; fi < int(_faces.size()); ++fi) {
        const int idx = stbtt_FindGlyphIndex(&_faces[size_t(fi)]->info, int(cp));
        if (idx != 0) {
            g.face = fi;
            g.index = idx;
            break;
        }
    }
    if (g.face < 0 && !_faces.empty()) g.face = 0;  // the first face's "missing" box
    if (g.face >= 0) {
        const stbtt_fontinfo* info = &_faces[size_t(g.face)]->info;
        const float scale = stbtt_ScaleForPixelHeight(info, float(size_px));
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(info, g.index, &adv, &lsb);
        g.advance = float(adv) * scale;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(info, g.index, scale, scale, &x0, &y0, &x1, &y1);
        const int w = x1 - x0, h = y1 - y0;
        glm::ivec2 at;
        if (w > 0 && h > 0) {
            if (!pack(w, h, at)) {
                // Full: start a fresh atlas; glyphs laid out earlier this frame
                // may show wrong until their text is laid out again.
                log_warn("[render] glyph atlas full; starting over");
                // Cached coordinates refer to the texels about to be wiped, so the cache must go
                // too. This also invalidates references returned by earlier calls.
                _glyphs.clear();
                _atlas->edit([](Image& img) { img.fill({1, 1, 1, 0}); });
                _shelf_pos = {1, 1};
                _shelf_height = 0;
                if (!pack(w, h, at)) return _glyphs[key] = g;
            }
            std::vector<unsigned char> bitmap(size_t(w) * size_t(h));
            stbtt_MakeGlyphBitmap(info, bitmap.data(), w, h, w, scale, scale, g.index);
            // Drawn into the texture's own image: the next draw uploads it,
            // however many glyphs came in since.
            _atlas->edit([&](Image& img) {
                // Only the alpha byte of each texel gets the coverage; the colour stays white, so
                // text can be tinted when drawn.
                std::vector<uint8_t>& px = img.rgba8_mut();
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        px[(size_t(at.y + y) * ATLAS_SIZE + size_t(at.x + x)) * 4 + 3] = bitmap[size_t(y) * size_t(w) + size_t(x)];
            });
            g.uv0 = glm::vec2(at) / float(ATLAS_SIZE);
            g.uv1 = glm::vec2(at + glm::ivec2(w, h)) / float(ATLAS_SIZE);
            // Offset from the pen on the baseline to the bitmap's top-left corner, y down, so it
            // is usually negative in y.
            g.offset = {float(x0), float(y0)};
            g.size = {float(w), float(h)};
        }
    }
    return _glyphs[key] = g;
}

std::vector<GlyphQuad> Font::layout(std::string_view text, float size_px, glm::vec2 origin) {
    std::vector<GlyphQuad> out;
    if (_faces.empty() || size_px <= 0.5f) return out;
    // Glyphs are cached per whole pixel size, so 15.6 is laid out at 16.
    const int size = std::clamp(int(std::lround(size_px)), 1, 512);
    const float asc = ascent(float(size));
    const float lh = line_height(float(size));
    // The origin is the top of the text, while glyphs are placed from the baseline, one ascent
    // lower.
    glm::vec2 pen = origin + glm::vec2(0, asc);
    const std::u32string cps = decode_utf8(text);
    // Copies of the previous face and index are kept, not a reference to its glyph, because the
    // next glyph() call may empty the cache.
    int prev_face = -1, prev_index = 0;
    for (char32_t cp : cps) {
        if (cp == U'\n') {
            pen = {origin.x, pen.y + lh};
            prev_face = -1;
            continue;
        }
        const Glyph& g = glyph(cp, size);
        if (g.face < 0) continue;
        // Glyph indices mean something only within one face, so kerning is skipped across faces
        // and after a line break.
        if (prev_face == g.face) {
            const stbtt_fontinfo* info = &_faces[size_t(g.face)]->info;
            pen.x += float(stbtt_GetGlyphKernAdvance(info, prev_index, g.index)) * stbtt_ScaleForPixelHeight(info, float(size));
        }
        if (g.size.x > 0) {
            // Only the drawn position is rounded, to keep texels on whole pixels; the pen keeps
            // its fraction so errors do not add up. Advances of 7.4 from 0 draw at 0, 7 and 15.
            const glm::vec2 p0(std::round(pen.x) + g.offset.x, std::round(pen.y) + g.offset.y);
            out.push_back({p0, p0 + g.size, g.uv0, g.uv1});
        }
        pen.x += g.advance;
        prev_face = g.face;
        prev_index = g.index;
    }
    return out;
}

// The width is that of the widest line, summed from advances. Each newline adds a line, even at
// the end, and empty text is still one line high.
glm::vec2 Font::measure(std::string_view text, float size_px) {
    if (_faces.empty()) return {0, 0};
    const int size = std::clamp(int(std::lround(size_px)), 1, 512);
    float width = 0, line = 0;
    int lines = 1;
    for (char32_t cp : decode_utf8(text)) {
        if (cp == U'\n') {
            width = std::max(width, line);
            line = 0;
            ++lines;
            continue;
        }
        line += glyph(cp, size).advance;
    }
    return {std::max(width, line), float(lines) * line_height(float(size))};
}

}  // namespace engine
