#pragma once
// Draws the canvas items of a frame on top of the finished 3D image, in
// window pixels, batching quads that share a texture, material and clip.
#include <map>
#include <memory>
#include <vector>

#include "engine/render/frame_packet.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_resources.h"

namespace engine {

struct RenderStats;

class GlCanvas {
public:
    explicit GlCanvas(GlResources& resources);
    ~GlCanvas();
    GlCanvas(const GlCanvas&) = delete;
    GlCanvas& operator=(const GlCanvas&) = delete;

    void draw(const std::vector<CanvasDraw>& items, glm::ivec2 window_size, float time, RenderStats& stats);
    // Drops programs of shaders that no longer exist.
    void prune() {
        std::erase_if(_custom, [](const auto& kv) { return kv.second.owner.expired(); });
    }
    // Programs built so far, the default one included.
    uint64_t builds() const { return _builds; }

private:
    struct Vertex {
        glm::vec2 pos, uv;
        glm::vec4 color;
    };
    struct Batch {
        GLuint texture = 0;
        TextureFilter filter = TextureFilter::Linear;
        const ShaderMaterial* material = nullptr;
        bool clip = false;
        Rect2 clip_rect;
        size_t first = 0, count = 0;
    };
    GlProgram* program_for(const ShaderMaterial* material);
    void quad(std::vector<Vertex>& v, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 c);

    GlResources& _res;
    GlProgram _default;
    struct Custom {
        std::weak_ptr<const Shader> owner;
        std::unique_ptr<GlProgram> program;  // null when it failed to build
    };
    std::map<const Shader*, Custom> _custom;
    GLuint _vao = 0, _vbo = 0;
    uint64_t _builds = 0;
};

}  // namespace engine
