#pragma once
// GPU copies of meshes, multimesh instance data and textures, kept per
// resource and refreshed when its version changes. Entries hold a weak
// reference to their resource: one freed is dropped by prune(), and a new
// resource at a reused address is never mistaken for the old one.
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/gl/gl.h"
#include "engine/render/mesh.h"
#include "engine/render/multi_mesh.h"
#include "engine/render/texture.h"

namespace engine {

struct GlSurface {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei count = 0;  // indices, or vertices when not indexed
    bool indexed = false;
    GLenum mode = GL_TRIANGLES;
};

struct GlMesh {
    std::weak_ptr<const Mesh> owner;
    uint64_t version = 0;
    uint64_t upload_serial = 0;  // distinct for every upload, even of a new mesh at an old address
    std::vector<GlSurface> surfaces;
};

struct GlInstances {
    std::weak_ptr<const MultiMesh> owner;
    uint64_t version = 0;
    GLuint vbo = 0;
    GLsizei count = 0;
    // One vertex array per (mesh, surface) drawn with these instances.
    std::unordered_map<const void*, std::pair<uint64_t, std::vector<GLuint>>> vaos;
};

struct GlTexture {
    std::weak_ptr<const Texture> owner;
    uint64_t version = 0;
    GLuint id = 0;
    int width = 0, height = 0;
    ImageFormat format = ImageFormat::RGBA8;
    bool coverage = false;  // kept as one channel of alpha
    bool mipmaps = false;
};

class GlResources {
public:
    GlResources();
    ~GlResources();
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;

    const GlMesh& mesh(const std::shared_ptr<const Mesh>& mesh);
    // The vertex array of a mesh surface with instance attributes attached.
    GLuint instanced_vao(const std::shared_ptr<const MultiMesh>& mm, const std::shared_ptr<const Mesh>& mesh, int surface,
                         GLsizei* instance_count);
    // decode: sample an sRGB colour texture as linear light (3D surfaces and
    // skies); false reads the texels as they are (the canvas). A texture used
    // both ways keeps two GPU copies.
    GLuint texture(const std::shared_ptr<const Texture>& tex, bool decode = false);
    GLuint white_texture() const { return _white; }
    // Samplers by filter and wrap; mipmapped textures use the trilinear one.
    GLuint sampler(TextureFilter filter, bool repeat, bool mipmaps) const;

    // Frees GPU copies of resources that no longer exist.
    void prune();

private:
    std::unordered_map<const Mesh*, GlMesh> _meshes;
    std::unordered_map<const MultiMesh*, GlInstances> _instances;
    struct TextureKeyHash {
        size_t operator()(const std::pair<const Texture*, bool>& k) const {
            return std::hash<const void*>()(k.first) ^ size_t(k.second);
        }
    };
    std::unordered_map<std::pair<const Texture*, bool>, GlTexture, TextureKeyHash> _textures;
    GLuint _white = 0;
    uint64_t _upload_serial = 0;
    GLuint _samplers[8] = {};
};

}  // namespace engine
