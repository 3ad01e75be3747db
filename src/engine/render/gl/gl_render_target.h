#pragma once
// An offscreen framebuffer: an optional colour texture and an optional
// float depth texture, remade when the size changes.
#include "engine/render/gl/gl.h"

namespace engine {

class GlRenderTarget {
public:
    GlRenderTarget() = default;
    ~GlRenderTarget() { release(); }
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;

    // colour_format 0: depth only. Returns false when the framebuffer is incomplete.
    bool ensure(int width, int height, GLenum colour_format, bool depth, bool depth_compare = false);
    void bind() const;
    GLuint fbo() const { return _fbo; }
    GLuint colour() const { return _colour; }
    GLuint depth() const { return _depth; }
    int width() const { return _w; }
    int height() const { return _h; }

private:
    void release();
    GLuint _fbo = 0, _colour = 0, _depth = 0;
    int _w = 0, _h = 0;
    GLenum _format = 0;
    bool _has_depth = false;
};

}  // namespace engine
