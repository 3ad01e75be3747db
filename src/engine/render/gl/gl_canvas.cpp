/*
 * Draws the canvas items of a frame over the window's framebuffer, in the order given. draw()
 * first turns every command into triangles in one array, cutting a new batch wherever texture,
 * filter, material or clip changes, then uploads the array once and issues one draw call per
 * batch. Custom shaders are built on first use and cached. Construction, drawing and destruction
 * all need the GL context to be current.
 */
#include "engine/render/gl/gl_canvas.h"

#include <cmath>

#include "engine/render/gl/gl_shader_sources.h"
#include "engine/render/gl/gl_uniforms.h"
#include "engine/render/renderer.h"

namespace engine {

GlCanvas::GlCanvas(GlResources& resources) : _res(resources) {
    _default.build(GlShaderSources::canvas_vertex(), GlShaderSources::canvas_fragment(""), "canvas");
    ++_builds;
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glBindVertexArray(_vao);
    // The buffer must be bound before the attribute pointers are set, because the vertex array
    // records the buffer bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
}

GlCanvas::~GlCanvas() {
    glDeleteBuffers(1, &_vbo);
    glDeleteVertexArrays(1, &_vao);
}

// Never returns null: a material without a canvas shader, or one whose shader failed to build,
// gets the default program.
GlProgram* GlCanvas::program_for(const ShaderMaterial* material) {
    if (!material || !material->shader() || material->shader()->mode() != ShaderMode::Canvas) return &_default;
    const std::shared_ptr<Shader>& sh = material->shader();
    Custom& c = _custom[sh.get()];
    // The cache is keyed by address, and a new shader may be allocated where a freed one was.
    // Comparing the owner catches this and rebuilds the program.
    if (c.owner.lock() != sh) {
        c.owner = sh;
        c.program = std::make_unique<GlProgram>();
        ++_builds;
        // A failed build leaves an empty program with the owner already set, so it isn't retried
        // on every draw.
        if (!c.program->build(GlShaderSources::canvas_vertex(), GlShaderSources::canvas_fragment(sh->code()),
                              "canvas material"))
            c.program.reset();
    }
    return c.program ? c.program.get() : &_default;
}

// Corners run a, b, d, e around the rectangle and form the triangles a-b-d and a-d-e. For p0 (0,
// 0) and p1 (10, 5), b is (10, 0) and e is (0, 5).
void GlCanvas::quad(std::vector<Vertex>& v, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 c) {
    const Vertex a{p0, uv0, c}, b{{p1.x, p0.y}, {uv1.x, uv0.y}, c}, d{p1, uv1, c}, e{{p0.x, p1.y}, {uv0.x, uv1.y}, c};
    v.insert(v.end(), {a, b, d, a, d, e});
}

void GlCanvas::draw(const std::vector<CanvasDraw>& items, glm::ivec2 window_size, float time, RenderStats& stats) {
    if (items.empty()) return;
    std::vector<Vertex> verts;
    std::vector<Batch> batches;
    // Must be called before a command's vertices are added, since a new batch starts at the
    // current end of the array. Only the last batch is compared, which preserves the paint order:
    // textures A, B, A make three batches.
    auto batch_for = [&](GLuint tex, TextureFilter filter, const CanvasDraw& item) {
        const ShaderMaterial* mat = item.material.get();
        if (batches.empty() || batches.back().texture != tex || batches.back().filter != filter ||
            batches.back().material != mat || batches.back().clip != item.clip ||
            (item.clip && (batches.back().clip_rect.position != item.clip_rect.position ||
                           batches.back().clip_rect.size != item.clip_rect.size))) {
            Batch b;
            b.texture = tex;
            b.filter = filter;
            b.material = mat;
            b.clip = item.clip;
            b.clip_rect = item.clip_rect;
            b.first = verts.size();
            batches.push_back(b);
        }
    };
    for (const CanvasDraw& item : items) {
        ++stats.canvas_items;
        for (const CanvasCommand& c : *item.commands) {
            const glm::vec2 o = item.offset;
            const glm::vec4 col = c.color * item.modulate;
            switch (c.kind) {
                case CanvasCommand::Kind::Rect:
                    batch_for(_res.white_texture(), TextureFilter::Linear, item);
                    quad(verts, o + c.a, o + c.a + c.b, {0, 0}, {1, 1}, col);
                    break;
                case CanvasCommand::Kind::TextureRect: {
                    const TextureFilter f = c.texture ? c.texture->options().filter : TextureFilter::Linear;
                    batch_for(_res.texture(c.texture), f, item);
                    quad(verts, o + c.a, o + c.a + c.b, c.uv0, c.uv1, col);
                    break;
                }
                case CanvasCommand::Kind::Line: {
                    batch_for(_res.white_texture(), TextureFilter::Linear, item);
                    const glm::vec2 d = c.b - c.a;
                    const float len = std::sqrt(d.x * d.x + d.y * d.y);
                    // A line without length would divide by zero. The batch it may have opened
                    // stays empty and is skipped when drawing.
                    if (len <= 0) break;
                    // Half the width, at right angles to the line, and at least one pixel wide in
                    // total. From (0, 0) to (10, 0) with width 4, n is (0, 2), so the edges lie at
                    // y = 2 and y = -2.
                    const glm::vec2 n = glm::vec2(-d.y, d.x) / len * (std::max(c.width, 1.0f) * 0.5f);
                    const Vertex a{o + c.a + n, {0, 0}, col}, b{o + c.b + n, {1, 0}, col}, e{o + c.b - n, {1, 1}, col},
                        f{o + c.a - n, {0, 1}, col};
                    verts.insert(verts.end(), {a, b, e, a, e, f});
                    break;
                }
                case CanvasCommand::Kind::Text: {
                    if (!c.font) break;
                    // Layout comes before the atlas texture is requested, since it may add glyphs
                    // to the atlas that this draw needs.
                    const std::vector<GlyphQuad> glyphs = c.font->layout(c.text, c.font_size, o + c.a);
                    batch_for(_res.texture(c.font->atlas()), TextureFilter::Linear, item);
                    if (c.outline > 0.0f) {
                        // Shifted copies under the text make the outline: eight
                        // at its width, and for a wide one eight more halfway,
                        // so that thin strokes leave no gaps in it.
                        const glm::vec4 oc = c.outline_color * item.modulate;
                        // The diagonals use 0.7, about 1 / sqrt(2), so all eight copies lie at
                        // nearly the same distance.
                        const glm::vec2 dirs[8] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
                        for (const float r : {c.outline, c.outline * 0.5f}) {
                            // The halfway ring appears from a width of 3: width 4 gives rings at 4
                            // and 2, while width 2 would give 1 and keeps just the outer one.
                            if (r < 1.5f && r != c.outline) continue;
                            for (const glm::vec2& dir : dirs)
                                for (const GlyphQuad& g : glyphs) quad(verts, g.p0 + dir * r, g.p1 + dir * r, g.uv0, g.uv1, oc);
                        }
                    }
                    for (const GlyphQuad& g : glyphs) quad(verts, g.p0, g.p1, g.uv0, g.uv1, col);
                    break;
                }
            }
            // Refreshed after each command, so a batch grows as long as commands keep matching it.
            if (!batches.empty()) batches.back().count = verts.size() - batches.back().first;
        }
    }
    if (verts.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, window_size.x, window_size.y);
    // Paint order alone decides what is on top, so depth plays no part here.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
    // 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(Vertex)), verts.data(), GL_STREAM_DRAW);
    GlProgram* current = nullptr;
    for (const Batch& b : batches) {
        if (b.count == 0) continue;
        GlProgram* p = program_for(b.material);
        // These uniforms belong to the program and are set once per switch. Material parameters
        // are set for each batch, as two materials can share one program.
        if (p != current) {
            glUseProgram(p->id());
            current = p;
            glUniform2f(p->location("u_screen"), float(window_size.x), float(window_size.y));
            glUniform1f(p->location("u_time"), time);
            glUniform1i(p->location("TEXTURE"), 0);
        }
        // Unit 0 is kept for the item's own texture, so the material's textures start at 1.
        int next_unit = 1;
        if (b.material) set_material_params(*p, *b.material, _res, next_unit, false);
        // Selected again for each batch, because setting material parameters may have left another
        // unit active.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glBindSampler(0, _res.sampler(b.filter, false, false));
        if (b.clip) {
            glEnable(GL_SCISSOR_TEST);
            const int x = int(std::floor(b.clip_rect.position.x));
            // GL measures the scissor from the bottom of the window, the clip rectangle from the
            // top: in a window 600 high, a clip at y 100 with height 50 starts at 450.
            const int y = window_size.y - int(std::ceil(b.clip_rect.position.y + b.clip_rect.size.y));
            // An empty clip gives a scissor of zero size, which lets no pixel through.
            glScissor(x, y, std::max(0, int(std::ceil(b.clip_rect.size.x))), std::max(0, int(std::ceil(b.clip_rect.size.y))));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glDrawArrays(GL_TRIANGLES, GLint(b.first), GLsizei(b.count));
        ++stats.draw_calls;
        stats.primitives += int64_t(b.count / 3);
    }
    glDisable(GL_SCISSOR_TEST);
    // A bound sampler overrides the texture's own settings, so it is released for later users of
    // the unit. Depth testing, depth writes and face culling stay off; a later pass that needs
    // them has to enable them itself.
    glBindSampler(0, 0);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace engine
