/*
 * Keeps GL copies of CPU-side meshes, instance sets and textures, made on first request and
 * refreshed when the source's version differs from the one last uploaded. The maps are keyed by
 * raw pointer, with a weak owner beside each entry to tell a live source from a new one at a
 * reused address. Instanced vertex arrays build on the mesh cache: a mesh upload takes a new
 * serial, and a serial mismatch makes the arrays be built again. Pruning frees entries whose owner
 * has expired, the destructor frees the rest. All of it needs the GL context to be current.
 */
#include "engine/render/gl/gl_resources.h"

#include <cstddef>
#include <cstring>

#include "engine/render/color_space.h"
#include "engine/render/packed_vertex.h"

namespace engine {

namespace {

// 3 rows of 4 floats plus 4 for colour, so 64 bytes per instance. The fill loop and the attribute
// setup in instanced_vao both rely on this layout.
constexpr int INSTANCE_FLOATS = 16;  // three transform rows, colour

// Resetting the struct zeroes the names, so a second call on the same surface does nothing.
void free_surface(GlSurface& s) {
    if (s.vao) glDeleteVertexArrays(1, &s.vao);
    if (s.vbo) glDeleteBuffers(1, &s.vbo);
    if (s.ibo) glDeleteBuffers(1, &s.ibo);
    s = {};
}

// Describes the buffer bound to GL_ARRAY_BUFFER to the bound vertex array, so both must be bound
// first. Plain and instanced arrays share locations 0 to 3; instance data starts at 4.
void set_vertex_attribs() {
    const GLsizei stride = sizeof(PackedVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, position)));
    glEnableVertexAttribArray(1);
    // GL accepts this packed type only with four components (or GL_BGRA), so the two spare bits
    // come along. Normalizing maps the signed integers to -1..1.
    glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_HALF_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, color)));
}

GlSurface upload_surface(const SurfaceArrays& a) {
    GlSurface s;
    const size_t n = a.vertex_count();
    // Packed arrays go up as they are; float ones are packed here.
    std::vector<PackedVertex> packed;
    // Missing streams get neutral values: an up normal, zero uv and white colour.
    if (a.packed.empty()) {
        packed.resize(n);
        for (size_t i = 0; i < n; ++i)
            packed[i] = pack_vertex(a.vertices[i], a.normals.empty() ? glm::vec3(0, 1, 0) : a.normals[i],
                                    a.uvs.empty() ? glm::vec2(0) : a.uvs[i], a.colors.empty() ? glm::vec4(1) : a.colors[i]);
    }
    // Binds to whichever vector holds the data without copying it; `packed` stays empty when the
    // mesh came packed.
    const std::vector<PackedVertex>& data = a.packed.empty() ? packed : a.packed;
    glGenVertexArrays(1, &s.vao);
    glBindVertexArray(s.vao);
    glGenBuffers(1, &s.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(PackedVertex)), data.data(), GL_STATIC_DRAW);
    set_vertex_attribs();
    if (!a.indices.empty()) {
        glGenBuffers(1, &s.ibo);
        // The element buffer binding is stored in the vertex array, so this must happen while
        // s.vao is bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(a.indices.size() * sizeof(uint32_t)), a.indices.data(),
                     GL_STATIC_DRAW);
        s.indexed = true;
        s.count = GLsizei(a.indices.size());
    } else {
        s.count = GLsizei(n);
    }
    // Every primitive kind other than Lines is drawn as triangles.
    s.mode = a.primitive == PrimitiveKind::Lines ? GL_LINES : GL_TRIANGLES;
    // Unbound so that a later element buffer bind can't change this surface's array.
    glBindVertexArray(0);
    return s;
}

}  // namespace

GlResources::GlResources() {
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    const uint8_t px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glGenSamplers(8, _samplers);
    // The index is a bit set: 1 linear, 2 repeat, 4 mipmaps. For example 5 is linear with mipmaps,
    // clamped to the edge.
    for (int i = 0; i < 8; ++i) {
        const bool linear = i & 1, repeat = i & 2, mip = i & 4;
        const GLuint s = _samplers[i];
        glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER,
                            mip ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR) : (linear ? GL_LINEAR : GL_NEAREST));
        glSamplerParameteri(s, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        glSamplerParameteri(s, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    }
}

GlResources::~GlResources() {
    for (auto& [k, m] : _meshes)
        for (GlSurface& s : m.surfaces) free_surface(s);
    for (auto& [k, inst] : _instances) {
        glDeleteBuffers(1, &inst.vbo);
        for (auto& [mk, v] : inst.vaos) glDeleteVertexArrays(GLsizei(v.second.size()), v.second.data());
    }
    for (auto& [k, t] : _textures) glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &_white);
    glDeleteSamplers(8, _samplers);
}

// Builds the same bits as the constructor's loop: linear, repeating, no mipmaps gives 1 | 2 = 3.
// Textures get no filter or wrap of their own in texture(), so these samplers supply them.
GLuint GlResources::sampler(TextureFilter filter, bool repeat, bool mipmaps) const {
    return _samplers[(filter == TextureFilter::Linear ? 1 : 0) | (repeat ? 2 : 0) | (mipmaps ? 4 : 0)];
}

// The mesh must not be null. Returns the cached copy, uploading all surfaces again if the version
// moved.
const GlMesh& GlResources::mesh(const std::shared_ptr<const Mesh>& mesh) {
    GlMesh& m = _meshes[mesh.get()];
    // A fresh entry has an empty owner and also lands here. So does a new mesh allocated where a
    // dead one was, which would otherwise be taken for the old one if the versions matched.
    if (m.owner.lock() != mesh) {
        for (GlSurface& s : m.surfaces) free_surface(s);
        m = GlMesh{};
        m.owner = mesh;
    }
    if (m.version != mesh->version()) {
        for (GlSurface& s : m.surfaces) free_surface(s);
        m.surfaces.clear();
        for (int i = 0; i < mesh->surface_count(); ++i) m.surfaces.push_back(upload_surface(mesh->surface(i).arrays));
        m.version = mesh->version();
        // Tells instanced_vao that the buffers its arrays point to are gone.
        m.upload_serial = ++_upload_serial;
        mesh->uploaded();
    }
    return m;
}

// Returns 0 for a surface index out of range, and then leaves *instance_count unwritten.
GLuint GlResources::instanced_vao(const std::shared_ptr<const MultiMesh>& mm, const std::shared_ptr<const Mesh>& mesh,
                                  int surface, GLsizei* instance_count) {
    // Refreshes the mesh first, so the serial and buffers used below are current.
    const GlMesh& gm = this->mesh(mesh);
    if (surface < 0 || size_t(surface) >= gm.surfaces.size()) return 0;
    GlInstances& inst = _instances[mm.get()];
    if (inst.owner.lock() != mm) {
        if (inst.vbo) glDeleteBuffers(1, &inst.vbo);
        for (auto& [mk, v] : inst.vaos) glDeleteVertexArrays(GLsizei(v.second.size()), v.second.data());
        inst = GlInstances{};
        inst.owner = mm;
    }
    if (inst.version != mm->version()) {
        const int n = mm->instance_count();
        std::vector<float> data(size_t(n) * INSTANCE_FLOATS);
        for (int i = 0; i < n; ++i) {
            float* d = &data[size_t(i) * INSTANCE_FLOATS];
            const glm::mat4& t = mm->instance_transform(i);
            // glm matrices are column-major, so t[c][r] transposes into rows. The translation t[3]
            // ends up in d[3], d[7] and d[11]; the fourth row is dropped, which only suits affine
            // transforms.
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 4; ++c) d[r * 4 + c] = t[c][r];
            // Instance colours are tints picked as colours: sRGB.
            const glm::vec4 c = ColorSpace::srgb_to_linear(mm->instance_color(i));
            std::memcpy(d + 12, &c, 4 * sizeof(float));
        }
        // The buffer name is kept across updates, so vertex arrays that already refer to it stay
        // valid when glBufferData replaces the contents.
        if (!inst.vbo) glGenBuffers(1, &inst.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, inst.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_DYNAMIC_DRAW);
        inst.version = mm->version();
    }
    // Taken on every call, outside the version check: all instances are uploaded, and this only
    // limits how many are drawn.
    inst.count = GLsizei(mm->visible_instance_count());
    *instance_count = inst.count;
    auto& entry = inst.vaos[mesh.get()];
    if (entry.first != gm.upload_serial) {
        // The mesh changed (or is new): its buffers are new, so are the arrays.
        glDeleteVertexArrays(GLsizei(entry.second.size()), entry.second.data());
        // One slot per surface, 0 until that surface is first asked for. Deleting such zero names
        // is harmless, as GL ignores them.
        entry.second.assign(gm.surfaces.size(), 0);
        entry.first = gm.upload_serial;
    }
    GLuint& vao = entry.second[size_t(surface)];
    if (!vao) {
        const GlSurface& s = gm.surfaces[size_t(surface)];
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
        set_vertex_attribs();
        if (s.ibo) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
        // glVertexAttribPointer records the buffer bound at that moment, so the mesh attributes
        // above keep s.vbo while those below read the instance buffer.
        glBindBuffer(GL_ARRAY_BUFFER, inst.vbo);
        // Locations 4 to 6 take the transform rows and 7 the colour, at byte offsets 0, 16, 32 and
        // 48.
        for (int k = 0; k < 4; ++k) {
            glEnableVertexAttribArray(GLuint(4 + k));
            glVertexAttribPointer(GLuint(4 + k), 4, GL_FLOAT, GL_FALSE, INSTANCE_FLOATS * sizeof(float),
                                  reinterpret_cast<void*>(size_t(k) * 4 * sizeof(float)));
            // A divisor of 1 advances the attribute once per instance rather than per vertex.
            glVertexAttribDivisor(GLuint(4 + k), 1);
        }
        glBindVertexArray(0);
    }
    return vao;
}

// Null and empty textures give the shared white texel, which stays owned by this cache.
GLuint GlResources::texture(const std::shared_ptr<const Texture>& tex, bool decode) {
    if (!tex || tex->image().empty()) return _white;
    // Settled before the lookup because it is part of the key: a texture wanted both decoded and
    // raw has two GL textures, while one that can't be decoded shares a single entry.
    decode = decode && tex->options().srgb && tex->image().format() == ImageFormat::RGBA8;
    GlTexture& t = _textures[{tex.get(), decode}];
    if (t.owner.lock() != tex) {
        if (t.id) glDeleteTextures(1, &t.id);
        t = GlTexture{};
        t.owner = tex;
    }
    if (t.version != tex->version()) {
        const Image& img = tex->image();
        if (!t.id) glGenTextures(1, &t.id);
        glBindTexture(GL_TEXTURE_2D, t.id);
        // Rows are tightly packed. With the default alignment of 4, a one-byte coverage image 5
        // texels wide would be read as 8 bytes per row.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const bool rf = img.format() == ImageFormat::RF;
        const bool coverage = !rf && tex->options().white_coverage;
        std::vector<uint8_t> alpha;
        // Only the alpha bytes are kept, a quarter of the RGBA size.
        if (coverage) {
            const std::vector<uint8_t>& rgba = img.rgba8();
            alpha.resize(rgba.size() / 4);
            for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = rgba[i * 4 + 3];
        }
        const void* px = rf ? static_cast<const void*>(img.rf().data())
                         : coverage ? static_cast<const void*>(alpha.data())
                                    : static_cast<const void*>(img.rgba8().data());
        const GLenum fmt = rf || coverage ? GL_RED : GL_RGBA, type = rf ? GL_FLOAT : GL_UNSIGNED_BYTE;
        // Same size and layout: refill the existing storage. The swizzle set when it was allocated
        // still holds, and decode can't differ because it is in the key.
        if (t.width == img.width() && t.height == img.height() && t.format == img.format() && t.coverage == coverage) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, img.width(), img.height(), fmt, type, px);
        } else {
            const GLint internal = rf ? GL_R32F : coverage ? GL_R8 : decode ? GL_SRGB8_ALPHA8 : GL_RGBA8;
            glTexImage2D(GL_TEXTURE_2D, 0, internal, img.width(), img.height(), 0, fmt, type, px);
            // One channel read back as the four the shaders expect: a float
            // image as grey, coverage as white with that alpha (white is
            // white whether or not it is decoded from sRGB).
            const GLint grey[4] = {GL_RED, GL_RED, GL_RED, GL_ONE};
            const GLint white[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
            const GLint plain[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
            glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, rf ? grey : coverage ? white : plain);
        }
        t.mipmaps = tex->options().mipmaps;
        // Runs after each upload, since the smaller levels would otherwise still show the old
        // pixels.
        if (t.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
        t.width = img.width();
        t.height = img.height();
        t.format = img.format();
        t.coverage = coverage;
        t.version = tex->version();
    }
    return t.id;
}

// The maps hold only weak references, so a dead source's GL objects stay allocated until this runs
// or its address is reused. erase returns the next iterator, hence the loops without an increment
// in the header.
void GlResources::prune() {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (it->second.owner.expired()) {
            for (GlSurface& s : it->second.surfaces) free_surface(s);
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _instances.begin(); it != _instances.end();) {
        if (it->second.owner.expired()) {
            glDeleteBuffers(1, &it->second.vbo);
            for (auto& [mk, v] : it->second.vaos) glDeleteVertexArrays(GLsizei(v.second.size()), v.second.data());
            it = _instances.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
