/*
 * Owns a framebuffer with its colour and depth textures, and remakes them together when ensure()
 * is asked for another shape. Callers run ensure() first and then bind(), which also sets the
 * viewport to the whole target.
 */
#include "engine/render/gl/gl_render_target.h"

#include "engine/core/log.h"

namespace engine {

// Zeroing the names and the size makes a second call harmless and tells ensure() that nothing
// exists.
void GlRenderTarget::release() {
    if (_fbo) glDeleteFramebuffers(1, &_fbo);
    if (_colour) glDeleteTextures(1, &_colour);
    if (_depth) glDeleteTextures(1, &_depth);
    _fbo = _colour = _depth = 0;
    _w = _h = 0;
}

bool GlRenderTarget::ensure(int width, int height, GLenum colour_format, bool depth, bool depth_compare) {
    // GL cannot attach a zero-sized image, so an empty size becomes 1x1.
    width = width < 1 ? 1 : width;
    height = height < 1 ? 1 : height;
    if (_fbo && width == _w && height == _h && colour_format == _format && depth == _has_depth) return true;
    // Old contents are lost here, and the new textures start undefined, so a caller has to clear
    // or fill them.
    release();
    _w = width;
    _h = height;
    _format = colour_format;
    _has_depth = depth;
    glGenFramebuffers(1, &_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    if (colour_format) {
        glGenTextures(1, &_colour);
        glBindTexture(GL_TEXTURE_2D, _colour);
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(colour_format), width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _colour, 0);
    } else {
        // Without a colour attachment, older GL versions call the framebuffer incomplete unless
        // drawing and reading colour are off.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }
    if (depth) {
        glGenTextures(1, &_depth);
        glBindTexture(GL_TEXTURE_2D, _depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, width, height, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        // With comparison on, linear filtering blends the pass or fail results; plain depths use
        // nearest, so they are not averaged across an edge.
        const GLint filter = depth_compare ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        if (depth_compare) {
            // Lookups then return whether the reference depth is at or below the stored one, not
            // the depth itself.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        }
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _depth, 0);
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // A remake ends with the window's framebuffer bound, so bind() has to follow before drawing
    // into the target.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log_error(strf("[render] offscreen target %dx%d incomplete (0x%x)", width, height, status));
        return false;
    }
    return true;
}

void GlRenderTarget::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glViewport(0, 0, _w, _h);
}

}  // namespace engine
