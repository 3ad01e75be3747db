/*
 * Collects nodes, shapes and rotation clips in plain lists and turns them into a glTF model only
 * when `write` is called. Node indices handed out by `node` are the key to everything: shapes,
 * clips and child nodes refer to them, and `write` emits nodes in the same order so that the
 * numbers stay valid in the file. All binary data, from the picture to the animation keys, is
 * appended to one buffer through `put_bytes`, then described by a view and, except for the
 * picture, an accessor. `write` is const and builds a fresh model on each call, so the builder
 * keeps its contents.
 */
#include "glb_builder.h"

#include <cstring>
#include <filesystem>
#include <map>

#include <stb_image_write.h>
#include <tiny_gltf.h>

#include "engine/render/primitive_meshes.h"

namespace {

// Appends the raw bytes of a vector and returns the offset where they start. glTF wants float and
// 32-bit data on 4-byte boundaries, so the buffer is padded first: with 13 bytes in it, three
// zeros are added and the data starts at 16. T must be plain data, since it is copied with memcpy.
template <class T>
int put_bytes(std::vector<unsigned char>& buf, const std::vector<T>& data) {
    while (buf.size() % 4) buf.push_back(0);
    const int at = int(buf.size());
    buf.resize(buf.size() + data.size() * sizeof(T));
    std::memcpy(buf.data() + at, data.data(), data.size() * sizeof(T));
    return at;
}

// Describes a byte range of buffer 0 and returns the view's index. A target of 0 leaves the field
// unset, which is used for the picture and animation keys, as they are neither vertex nor index
// data.
int add_view(tinygltf::Model& m, int offset, size_t length, int target) {
    tinygltf::BufferView v;
    v.buffer = 0;
    v.byteOffset = size_t(offset);
    v.byteLength = length;
    if (target) v.target = target;
    m.bufferViews.push_back(v);
    return int(m.bufferViews.size()) - 1;
}

// Each accessor gets a view of its own, so its byte offset inside the view stays at the default 0.
// The bounds may be left empty, but glTF requires them for vertex positions and for animation
// times, and those two callers pass them.
int add_accessor(tinygltf::Model& m, int view, int component, size_t count, int type, std::vector<double> min = {},
                 std::vector<double> max = {}) {
    tinygltf::Accessor a;
    a.bufferView = view;
    a.componentType = component;
    a.count = count;
    a.type = type;
    a.minValues = std::move(min);
    a.maxValues = std::move(max);
    m.accessors.push_back(a);
    return int(m.accessors.size()) - 1;
}

}  // namespace

// The parent must be the index of a node added earlier, because `write` attaches a child to a
// parent that it has already emitted. The index returned stays valid, as nodes are never removed
// or reordered.
int GlbBuilder::node(const std::string& name, int parent, const glm::vec3& at, const glm::quat& turn,
                     const glm::vec3& scale) {
    _nodes.push_back({name, parent, at, turn, scale, {}});
    return int(_nodes.size()) - 1;
}

// Bakes the shape's placement into its vertices, so a shape has no transform of its own in the
// file, only its node's.
void GlbBuilder::_add(int n, engine::SurfaceArrays a, const glm::vec3& centre, const glm::quat& turn,
                      const Look& look) {
    if (look.textured()) {
        const glm::vec4 r = look.texture_rect;
        // Maps the face's 0..1 coordinates linearly into the rectangle. With the rectangle (0.5,
        // 0, 1, 0.5), the point (0.5, 1) becomes (0.75, 0.5).
        for (glm::vec2& uv : a.uvs) uv = {r.x + (r.z - r.x) * uv.x, r.y + (r.w - r.y) * uv.y};
    } else {
        // With no coordinates left, the size test in `write` fails and the primitive gets no
        // TEXCOORD_0.
        a.uvs.clear();
    }
    // The turn comes before the shift, so the shape turns about its own origin and `centre` is
    // given in the node's unturned axes. Normals are directions and take only the turn.
    for (glm::vec3& v : a.vertices) v = turn * v + centre;
    for (glm::vec3& v : a.normals) v = turn * v;
    _nodes[size_t(n)].shapes.push_back({std::move(a), look});
}

void GlbBuilder::box(int n, const glm::vec3& size, const glm::vec3& centre, const Look& look, const glm::quat& turn) {
    _add(n, engine::PrimitiveMeshes::box(size), centre, turn, look);
}

void GlbBuilder::cylinder(int n, float rt, float rb, float h, const glm::vec3& centre, const Look& look, int sides,
                          const glm::quat& turn) {
    _add(n, engine::PrimitiveMeshes::cylinder(rt, rb, h, sides, 1), centre, turn, look);
}

// A shorthand for two keys, at 0 and at `seconds`. The node's rest turn is not touched, so `from`
// need not match it.
void GlbBuilder::clip(const std::string& name, int n, const glm::quat& from, const glm::quat& to, float seconds) {
    _clips.push_back({name, n, {0.0f, seconds}, {from, to}});
}

// Nothing is checked here: `write` drops a track whose two lists differ in length or are empty.
// Times should ascend, since the first and last are written as the range's bounds.
void GlbBuilder::track(const std::string& clip_name, int n, std::vector<float> times, std::vector<glm::quat> turns) {
    _clips.push_back({clip_name, n, std::move(times), std::move(turns)});
}

bool GlbBuilder::write(const std::string& path) const {
    tinygltf::Model m;
    m.asset.version = "2.0";
    m.asset.generator = "prop_models";
    m.buffers.resize(1);
    // This reference stays good through the whole function because the list of buffers is not
    // resized again.
    std::vector<unsigned char>& buf = m.buffers[0].data;
    // The picture goes in first, as a PNG in the file's own buffer.
    int picture_texture = -1;
    // Only a four-channel, 8-bit picture is embedded. With any other format, or if the encoding
    // yields no bytes, picture_texture stays -1 and textured looks fall back to their plain
    // colour.
    if (!_picture.empty() && _picture.format() == engine::ImageFormat::RGBA8) {
        std::vector<unsigned char> png;
        stbi_write_png_to_func(
            [](void* out, void* data, int size) {
                auto* bytes = static_cast<const unsigned char*>(data);
                static_cast<std::vector<unsigned char>*>(out)->insert(static_cast<std::vector<unsigned char>*>(out)->end(),
                                                                      bytes, bytes + size);
            },
            &png, _picture.width(), _picture.height(), 4, _picture.rgba8().data(), _picture.width() * 4);
        if (!png.empty()) {
            tinygltf::Image im;
            im.name = "skin";
            im.mimeType = "image/png";
            im.bufferView = add_view(m, put_bytes(buf, png), png.size(), 0);
            m.images.push_back(im);
            tinygltf::Texture t;
            t.source = int(m.images.size()) - 1;
            m.textures.push_back(t);
            picture_texture = int(m.textures.size()) - 1;
        }
    }
    std::map<std::string, int> materials;
    // Returns the index of a material for a look, making one only the first time. The key holds
    // rounded values, so reds of 0.7 and 0.7004 both read 0.700 and share the first one's
    // material. The texture rectangle is left out because it is already baked into the
    // coordinates.
    auto material = [&](const Look& l) {
        const bool textured = l.textured() && picture_texture >= 0;
        char key[160];
        std::snprintf(key, sizeof key, "%s|%.3f %.3f %.3f|%.2f %.2f|%.2f %.2f %.2f|%d", l.name.c_str(), l.color.r,
                      l.color.g, l.color.b, l.roughness, l.metallic, l.emission.r, l.emission.g, l.emission.b,
                      textured ? 1 : 0);
        if (auto it = materials.find(key); it != materials.end()) return it->second;
        tinygltf::Material mat;
        mat.name = l.name.empty() ? "paint" : l.name;
        mat.pbrMetallicRoughness.baseColorFactor = {l.color.r, l.color.g, l.color.b, 1.0};
        mat.pbrMetallicRoughness.roughnessFactor = l.roughness;
        mat.pbrMetallicRoughness.metallicFactor = l.metallic;
        mat.emissiveFactor = {l.emission.r, l.emission.g, l.emission.b};
        if (textured) mat.pbrMetallicRoughness.baseColorTexture.index = picture_texture;
        m.materials.push_back(mat);
        return materials[key] = int(m.materials.size()) - 1;
    };
    std::vector<int> roots;
    for (size_t k = 0; k < _nodes.size(); ++k) {
        const Node& n = _nodes[k];
        tinygltf::Node gn;
        gn.name = n.name;
        // Defaults are left out, as glTF takes a missing transform to mean none. The turn is
        // written x, y, z, w, while glm's constructor takes w first.
        if (n.at != glm::vec3(0.0f)) gn.translation = {n.at.x, n.at.y, n.at.z};
        if (n.turn != glm::quat(1, 0, 0, 0)) gn.rotation = {n.turn.x, n.turn.y, n.turn.z, n.turn.w};
        if (n.scale != glm::vec3(1.0f)) gn.scale = {n.scale.x, n.scale.y, n.scale.z};
        if (!n.shapes.empty()) {
            tinygltf::Mesh mesh;
            // The surfaces take the mesh's name: a glowing part is its own node.
            mesh.name = n.shapes.front().look.name.rfind("glow", 0) == 0 ? n.shapes.front().look.name : n.name;
            for (const Shape& s : n.shapes) {
                const engine::SurfaceArrays& a = s.arrays;
                // The bounds start inside out, so the first vertex replaces both.
                glm::vec3 lo(1e30f), hi(-1e30f);
                for (const glm::vec3& v : a.vertices) {
                    lo = glm::min(lo, v);
                    hi = glm::max(hi, v);
                }
                tinygltf::Primitive p;
                p.mode = TINYGLTF_MODE_TRIANGLES;
                const int vo = put_bytes(buf, a.vertices);
                p.attributes["POSITION"] = add_accessor(
                    m, add_view(m, vo, a.vertices.size() * 12, TINYGLTF_TARGET_ARRAY_BUFFER),
                    TINYGLTF_COMPONENT_TYPE_FLOAT, a.vertices.size(), TINYGLTF_TYPE_VEC3, {lo.x, lo.y, lo.z},
                    {hi.x, hi.y, hi.z});
                if (a.normals.size() == a.vertices.size()) {
                    const int no = put_bytes(buf, a.normals);
                    p.attributes["NORMAL"] =
                        add_accessor(m, add_view(m, no, a.normals.size() * 12, TINYGLTF_TARGET_ARRAY_BUFFER),
                                     TINYGLTF_COMPONENT_TYPE_FLOAT, a.normals.size(), TINYGLTF_TYPE_VEC3);
                }
                if (a.uvs.size() == a.vertices.size()) {
                    const int uo = put_bytes(buf, a.uvs);
                    p.attributes["TEXCOORD_0"] =
                        add_accessor(m, add_view(m, uo, a.uvs.size() * 8, TINYGLTF_TARGET_ARRAY_BUFFER),
                                     TINYGLTF_COMPONENT_TYPE_FLOAT, a.uvs.size(), TINYGLTF_TYPE_VEC2);
                }
                std::vector<uint32_t> idx = a.indices;
                // A shape without indices is drawn in vertex order, so it gets 0, 1, 2 and so on.
                if (idx.empty())
                    for (uint32_t i = 0; i < uint32_t(a.vertices.size()); ++i) idx.push_back(i);
                const int io = put_bytes(buf, idx);
                p.indices = add_accessor(m, add_view(m, io, idx.size() * 4, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
                                         TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, idx.size(), TINYGLTF_TYPE_SCALAR);
                p.material = material(s.look);
                mesh.primitives.push_back(p);
            }
            m.meshes.push_back(mesh);
            gn.mesh = int(m.meshes.size()) - 1;
        }
        // Exactly one node is pushed per entry, so index k here equals the index `node` returned.
        // Skipping or sorting nodes would break parents and clips.
        m.nodes.push_back(gn);
        if (n.parent < 0)
            roots.push_back(int(k));
        else
            m.nodes[size_t(n.parent)].children.push_back(int(k));
    }
    std::map<std::string, int> anims;
    for (const Clip& c : _clips) {
        // Tested before the animation is created, so a dropped clip cannot leave an empty
        // animation behind.
        if (c.times.empty() || c.times.size() != c.turns.size()) continue;
        auto found = anims.find(c.name);
        if (found == anims.end()) {
            tinygltf::Animation an;
            an.name = c.name;
            m.animations.push_back(an);
            found = anims.emplace(c.name, int(m.animations.size()) - 1).first;
        }
        // Taken after the push above, which may move the list's elements. Clips sharing a name
        // reach the same animation, each adding its own sampler and channel.
        tinygltf::Animation& an = m.animations[size_t(found->second)];
        std::vector<float> quats;
        for (const glm::quat& q : c.turns) quats.insert(quats.end(), {q.x, q.y, q.z, q.w});
        const size_t n = c.times.size();
        const int to = put_bytes(buf, c.times);
        const int in = add_accessor(m, add_view(m, to, n * 4, 0), TINYGLTF_COMPONENT_TYPE_FLOAT, n,
                                    TINYGLTF_TYPE_SCALAR, {c.times.front()}, {c.times.back()});
        const int qo = put_bytes(buf, quats);
        const int out = add_accessor(m, add_view(m, qo, n * 16, 0), TINYGLTF_COMPONENT_TYPE_FLOAT, n, TINYGLTF_TYPE_VEC4);
        tinygltf::AnimationSampler s;
        s.input = in;
        s.output = out;
        s.interpolation = "LINEAR";
        an.samplers.push_back(s);
        tinygltf::AnimationChannel ch;
        ch.sampler = int(an.samplers.size()) - 1;
        ch.target_node = c.node;
        ch.target_path = "rotation";
        an.channels.push_back(ch);
    }
    tinygltf::Scene scene;
    scene.nodes = roots;
    m.scenes.push_back(scene);
    m.defaultScene = 0;
    // The error is ignored on purpose: a bare file name has an empty parent path, and a folder
    // that could not be made shows up as a failed write below.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    tinygltf::TinyGLTF gltf;
    // The flags embed images and buffers, turn off pretty printing and choose the binary form.
    return gltf.WriteGltfSceneToFile(&m, path, true, true, false, true);
}
