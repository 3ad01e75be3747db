/*
 * Turns a binary glTF file into a tree of nodes with meshes and materials, plus a list of
 * animation clips. load_glb() reads the file and passes its bytes to load_glb_from_memory(), which
 * parses them and lets a Builder create the nodes from the scene's roots downward. The Builder
 * makes meshes, materials and textures when a node first needs them and shares them by index. Bad
 * data is dropped piece by piece: the readers return an empty vector, and the caller leaves out
 * that surface, attribute or channel. A failed load still returns a root node, but without
 * children.
 */
#include "engine/render/gltf_scene.h"

#include <cstring>
#include <map>

#include <glm/gtc/quaternion.hpp>
#include <tiny_gltf.h>

#include "engine/core/log.h"
#include "engine/files/json_file.h"
#include "engine/files/user_paths.h"
#include "engine/render/color_space.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"

namespace engine {

namespace {

// Reports success without decoding, so parsing goes on with no pixels in the image; texture() then
// gives null for it.
bool skip_image(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
    return true;
}

// Reads an accessor as floats (components per element), with every offset
// checked against its buffer. Empty on any inconsistency.
std::vector<float> read_floats(const tinygltf::Model& m, int accessor_index, int want_components) {
    if (accessor_index < 0 || size_t(accessor_index) >= m.accessors.size()) return {};
    const tinygltf::Accessor& a = m.accessors[size_t(accessor_index)];
    // A sparse accessor replaces some of its base values, so reading the base alone would give
    // wrong numbers; it is refused instead.
    if (a.bufferView < 0 || size_t(a.bufferView) >= m.bufferViews.size() || a.sparse.isSparse) return {};
    const tinygltf::BufferView& bv = m.bufferViews[size_t(a.bufferView)];
    if (bv.buffer < 0 || size_t(bv.buffer) >= m.buffers.size()) return {};
    const std::vector<unsigned char>& buf = m.buffers[size_t(bv.buffer)].data;
    const int comps = tinygltf::GetNumComponentsInType(uint32_t(a.type));
    const int csize = tinygltf::GetComponentSizeInBytes(uint32_t(a.componentType));
    // Too few components count as a mismatch. mesh() relies on this to tell RGB colours from RGBA.
    if (comps <= 0 || csize <= 0 || comps < want_components) return {};
    const size_t elem = size_t(comps) * size_t(csize);
    // A byteStride of 0 means the elements are packed with no gap.
    const size_t stride = bv.byteStride ? bv.byteStride : elem;
    const size_t start = bv.byteOffset + a.byteOffset;
    // Must come before the next line, where count - 1 would wrap around for 0.
    if (a.count == 0) return {};
    // One past the last byte read. The last element needs only its own size, not a full stride:
    // start 0, stride 16, three elements of 12 bytes give 0 + 32 + 12 = 44.
    const size_t last = start + stride * (a.count - 1) + elem;
    if (stride < elem || last > buf.size() || last > bv.byteOffset + bv.byteLength) return {};
    std::vector<float> out(a.count * size_t(want_components));
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = &buf[start + stride * i];
        for (int c = 0; c < want_components; ++c) {
            float v = 0;
            const unsigned char* q = p + size_t(c) * size_t(csize);
            switch (a.componentType) {
                // Copied with memcpy because the bytes need not be aligned for a float.
                case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&v, q, 4); break;
                // Normalized integers stand for fractions: 255 becomes 1.0 and 51 becomes 0.2.
                // Otherwise the number is taken as it is.
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = a.normalized ? float(*q) / 255.0f : float(*q); break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    uint16_t s;
                    std::memcpy(&s, q, 2);
                    v = a.normalized ? float(s) / 65535.0f : float(s);
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                    uint32_t s;
                    std::memcpy(&s, q, 4);
                    v = float(s);
                    break;
                }
                // The signed range has one more step below zero, so -128 / 127 would fall just
                // under -1 and is clamped.
                case TINYGLTF_COMPONENT_TYPE_BYTE: v = a.normalized ? std::max(float(int8_t(*q)) / 127.0f, -1.0f) : float(int8_t(*q)); break;
                case TINYGLTF_COMPONENT_TYPE_SHORT: {
                    int16_t s;
                    std::memcpy(&s, q, 2);
                    v = a.normalized ? std::max(float(s) / 32767.0f, -1.0f) : float(s);
                    break;
                }
                default: return {};
            }
            out[i * size_t(want_components) + size_t(c)] = v;
        }
    }
    return out;
}

// Widens 1, 2 or 4 byte indices to 32 bits. They are not compared with the number of vertices
// here.
std::vector<uint32_t> read_indices(const tinygltf::Model& m, int accessor_index) {
    if (accessor_index < 0 || size_t(accessor_index) >= m.accessors.size()) return {};
    const tinygltf::Accessor& a = m.accessors[size_t(accessor_index)];
    if (a.bufferView < 0 || size_t(a.bufferView) >= m.bufferViews.size()) return {};
    const tinygltf::BufferView& bv = m.bufferViews[size_t(a.bufferView)];
    if (bv.buffer < 0 || size_t(bv.buffer) >= m.buffers.size()) return {};
    const std::vector<unsigned char>& buf = m.buffers[size_t(bv.buffer)].data;
    const int csize = tinygltf::GetComponentSizeInBytes(uint32_t(a.componentType));
    if (csize != 1 && csize != 2 && csize != 4) return {};
    const size_t stride = bv.byteStride ? bv.byteStride : size_t(csize);
    const size_t start = bv.byteOffset + a.byteOffset;
    // The count is tested first, so count - 1 is never worked out for 0.
    if (a.count == 0 || start + stride * (a.count - 1) + size_t(csize) > buf.size()) return {};
    std::vector<uint32_t> out(a.count);
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = &buf[start + stride * i];
        uint32_t v = 0;
        if (csize == 1) v = *p;
        else if (csize == 2) {
            uint16_t s;
            std::memcpy(&s, p, 2);
            v = s;
        } else {
            std::memcpy(&v, p, 4);
        }
        out[i] = v;
    }
    return out;
}

// Lives for one load and refers to the parsed model, which must outlast it. The maps go by glTF
// index, so two nodes that name the same mesh get the same Mesh object.
struct Builder {
    const tinygltf::Model& m;
    std::map<int, std::shared_ptr<Mesh>> meshes;
    std::map<int, std::shared_ptr<StandardMaterial>> materials;
    std::map<int, std::shared_ptr<Texture>> textures;
    std::vector<bool> placed;  // a node appears once, however the file links it

    std::shared_ptr<Texture> texture(int index) {
        if (index < 0 || size_t(index) >= m.textures.size()) return nullptr;
        if (auto it = textures.find(index); it != textures.end()) return it->second;
        std::shared_ptr<Texture> t;
        const int src = m.textures[size_t(index)].source;
        if (src >= 0 && size_t(src) < m.images.size()) {
            const tinygltf::Image& im = m.images[size_t(src)];
            // Only 8-bit RGBA is taken, and the pixel data must be exactly width * height * 4
            // bytes; a 2 x 2 image needs 16.
            if (im.bits == 8 && im.component == 4 && im.width > 0 && im.height > 0 &&
                im.image.size() == size_t(im.width) * size_t(im.height) * 4)
                t = std::make_shared<Texture>(Image::from_rgba8(im.width, im.height, im.image), TextureOptions{TextureFilter::Linear, true, true});
        }
        // A null result is stored too, so an unusable image is examined once per texture index.
        return textures[index] = t;
    }

    // Returns null for an index out of range, including the -1 of a primitive without a material.
    // The surface is then added with no material.
    std::shared_ptr<StandardMaterial> material(int index) {
        if (index < 0 || size_t(index) >= m.materials.size()) return nullptr;
        if (auto it = materials.find(index); it != materials.end()) return it->second;
        const tinygltf::Material& gm = m.materials[size_t(index)];
        auto mat = std::make_shared<StandardMaterial>();
        mat->resource_name = gm.name;
        const auto& pbr = gm.pbrMetallicRoughness;
        // The file's colour factors are linear; the material's fields hold
        // sRGB, which the renderer decodes back to the same light.
        if (pbr.baseColorFactor.size() == 4)
            mat->albedo_color = ColorSpace::linear_to_srgb(glm::vec4(float(pbr.baseColorFactor[0]), float(pbr.baseColorFactor[1]),
                                                                     float(pbr.baseColorFactor[2]), float(pbr.baseColorFactor[3])));
        mat->albedo_texture = texture(pbr.baseColorTexture.index);
        mat->metallic = float(pbr.metallicFactor);
        mat->roughness = float(pbr.roughnessFactor);
        if (gm.emissiveFactor.size() == 3)
            mat->emission = ColorSpace::linear_to_srgb(
                glm::vec3(float(gm.emissiveFactor[0]), float(gm.emissiveFactor[1]), float(gm.emissiveFactor[2])));
        // Blended surfaces do not write depth, or they would hide other see-through surfaces drawn
        // after them from behind.
        if (gm.alphaMode == "BLEND") {
            mat->state.transparency = Transparency::AlphaBlend;
            mat->state.depth_write = false;
        } else if (gm.alphaMode == "MASK") {
            // Fragments with alpha below the cutoff are discarded, the rest stay solid, so depth
            // writing is left alone.
            mat->state.transparency = Transparency::AlphaScissor;
            mat->state.alpha_scissor = float(gm.alphaCutoff);
        }
        if (gm.doubleSided) mat->state.cull = CullMode::Disabled;
        return materials[index] = mat;
    }

    // A mesh whose primitives are all unusable still comes back as an object, just without
    // surfaces; null is kept for a bad index.
    std::shared_ptr<Mesh> mesh(int index) {
        if (index < 0 || size_t(index) >= m.meshes.size()) return nullptr;
        if (auto it = meshes.find(index); it != meshes.end()) return it->second;
        auto mesh = std::make_shared<Mesh>();
        for (const tinygltf::Primitive& prim : m.meshes[size_t(index)].primitives) {
            // A mode of -1 means none was given, and glTF's default is triangles. Lines, points,
            // strips and fans are passed over.
            if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) continue;
            auto attr = [&](const char* name) {
                auto it = prim.attributes.find(name);
                // read_floats() answers -1 with an empty vector, so a missing attribute and a
                // broken one take the same path.
                return it == prim.attributes.end() ? -1 : it->second;
            };
            const std::vector<float> pos = read_floats(m, attr("POSITION"), 3);
            // No surface can be made without positions. From here on n is at least 1, so an empty
            // attribute never passes the size tests below.
            if (pos.empty()) continue;
            SurfaceArrays a;
            const size_t n = pos.size() / 3;
            for (size_t i = 0; i < n; ++i) a.vertices.emplace_back(pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]);
            const std::vector<float> nor = read_floats(m, attr("NORMAL"), 3);
            // An attribute is used only if it covers each vertex; otherwise its array stays empty.
            if (nor.size() == n * 3)
                for (size_t i = 0; i < n; ++i) a.normals.emplace_back(nor[i * 3], nor[i * 3 + 1], nor[i * 3 + 2]);
            const std::vector<float> uv = read_floats(m, attr("TEXCOORD_0"), 2);
            if (uv.size() == n * 2)
                for (size_t i = 0; i < n; ++i) a.uvs.emplace_back(uv[i * 2], uv[i * 2 + 1]);
            // Asked for as RGBA first. An RGB accessor returns empty here and is read again below
            // with alpha 1.
            std::vector<float> col = read_floats(m, attr("COLOR_0"), 4);
            if (col.size() == n * 4) {
                for (size_t i = 0; i < n; ++i) a.colors.emplace_back(col[i * 4], col[i * 4 + 1], col[i * 4 + 2], col[i * 4 + 3]);
            } else if ((col = read_floats(m, attr("COLOR_0"), 3)).size() == n * 3) {
                for (size_t i = 0; i < n; ++i) a.colors.emplace_back(col[i * 3], col[i * 3 + 1], col[i * 3 + 2], 1.0f);
            }
            if (prim.indices >= 0) a.indices = read_indices(m, prim.indices);
            std::shared_ptr<StandardMaterial> mat = material(prim.material);
            // Tested before the arrays are moved into the mesh on the next line.
            if (mat && !a.colors.empty()) mat->vertex_color_as_albedo = true;
            mesh->add_surface(std::move(a), mat, m.meshes[size_t(index)].name);
        }
        return meshes[index] = mesh;
    }

    // Makes one node and, by recursion, its children. The index must be valid and already marked
    // in placed, which the callers do just before the call.
    std::unique_ptr<Node3D> node(int index, int depth) {
        const tinygltf::Node& gn = m.nodes[size_t(index)];
        std::unique_ptr<Node3D> out;
        const std::string name = gn.name.empty() ? strf("Node%d", index) : gn.name;
        if (gn.mesh >= 0) {
            auto mi = std::make_unique<MeshInstance3D>(name);
            mi->mesh = mesh(gn.mesh);
            out = std::move(mi);
        } else {
            out = std::make_unique<Node3D>(name);
        }
        if (gn.matrix.size() == 16) {
            glm::mat4 mm;
            // glTF lists a matrix column by column and glm indexes it as [column][row], so element
            // 13 goes to mm[3][1], the y of the translation.
            for (int i = 0; i < 16; ++i) mm[i / 4][i % 4] = float(gn.matrix[size_t(i)]);
            out->position = glm::vec3(mm[3]);
            // Splits the matrix into the node's separate parts: the scale is the length of each
            // column, and the basis is the columns divided by it. Lengths are never negative, so a
            // mirrored matrix keeps its mirroring in the basis.
            out->scale = {glm::length(glm::vec3(mm[0])), glm::length(glm::vec3(mm[1])), glm::length(glm::vec3(mm[2]))};
            // The lower limit avoids a division by zero when a column has no length.
            out->basis = glm::mat3(glm::vec3(mm[0]) / std::max(out->scale.x, 1e-12f), glm::vec3(mm[1]) / std::max(out->scale.y, 1e-12f),
                                   glm::vec3(mm[2]) / std::max(out->scale.z, 1e-12f));
        } else {
            if (gn.translation.size() == 3)
                out->position = glm::vec3(float(gn.translation[0]), float(gn.translation[1]), float(gn.translation[2]));
            // glTF stores x, y, z, w, while glm's constructor takes w first.
            if (gn.rotation.size() == 4)
                out->basis = glm::mat3_cast(glm::quat(float(gn.rotation[3]), float(gn.rotation[0]), float(gn.rotation[1]), float(gn.rotation[2])));
            if (gn.scale.size() == 3) out->scale = glm::vec3(float(gn.scale[0]), float(gn.scale[1]), float(gn.scale[2]));
        }
        // A cycle or shared child in a malformed file must not recurse forever.
        if (depth < 64)
            for (int c : gn.children)
                if (c >= 0 && size_t(c) < m.nodes.size() && !placed[size_t(c)]) {
                    // Marked before going down, so a link back to this node from one of its
                    // descendants is ignored.
                    placed[size_t(c)] = true;
                    out->add_child(node(c, depth + 1));
                }
        return out;
    }
};

}  // namespace

// Returns the first clip of that name, or null. The pointer leads into animations and lasts no
// longer than the clip stored there.
const AnimationClip* GltfScene::find_animation(const std::string& name) const {
    for (const AnimationClip& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

GltfScene load_glb_from_memory(const std::string& bytes, const std::string& label, const GltfOptions& options) {
    GltfScene out;
    // Made before anything can fail, so callers get a root node in either case.
    out.root = std::make_unique<Node3D>("Model");
    tinygltf::TinyGLTF loader;
    if (!options.load_images) loader.SetImageLoader(skip_image, nullptr);
    tinygltf::Model model;
    std::string err, warn;
    // A GLB header is 12 bytes, so shorter input is refused without calling the parser.
    const bool ok = bytes.size() >= 12 &&
                    loader.LoadBinaryFromMemory(&model, &err, &warn, reinterpret_cast<const unsigned char*>(bytes.data()),
                                                unsigned(bytes.size()), "");
    if (!ok) {
        log_warn(strf("[render] not a readable model: %s %s", label.c_str(), err.c_str()));
        return out;
    }
    // The values follow the order of Builder's fields, and placed starts with one false entry per
    // node.
    Builder b{model, {}, {}, {}, std::vector<bool>(model.nodes.size(), false)};
    // Without a default scene the first one is used.
    int scene = model.defaultScene >= 0 ? model.defaultScene : 0;
    if (size_t(scene) < model.scenes.size()) {
        for (int n : model.scenes[size_t(scene)].nodes)
            if (n >= 0 && size_t(n) < model.nodes.size() && !b.placed[size_t(n)]) {
                b.placed[size_t(n)] = true;
                out.root->add_child(b.node(n, 0));
            }
    } else {
        // With no such scene, nodes go under the root in index order, passing over those already
        // placed as a child of an earlier one.
        for (size_t n = 0; n < model.nodes.size(); ++n)
            if (!b.placed[n]) {
                b.placed[n] = true;
                out.root->add_child(b.node(int(n), 0));
            }
    }
    for (const tinygltf::Animation& ga : model.animations) {
        AnimationClip clip;
        clip.name = ga.name;
        for (const tinygltf::AnimationChannel& ch : ga.channels) {
            // A channel with a bad sampler or node, an unknown path or no readable keys is left
            // out; the rest of the clip is kept.
            if (ch.sampler < 0 || size_t(ch.sampler) >= ga.samplers.size()) continue;
            if (ch.target_node < 0 || size_t(ch.target_node) >= model.nodes.size()) continue;
            const tinygltf::AnimationSampler& s = ga.samplers[size_t(ch.sampler)];
            AnimationChannel c;
            c.node = model.nodes[size_t(ch.target_node)].name;
            c.interpolation = s.interpolation.empty() ? "LINEAR" : s.interpolation;
            // The component count decides how the output is read below: a rotation key is four
            // floats, a weight one.
            if (ch.target_path == "translation") c.path = AnimationChannel::Path::Translation, c.components = 3;
            else if (ch.target_path == "rotation") c.path = AnimationChannel::Path::Rotation, c.components = 4;
            else if (ch.target_path == "scale") c.path = AnimationChannel::Path::Scale, c.components = 3;
            else if (ch.target_path == "weights") c.path = AnimationChannel::Path::Weights, c.components = 1;
            else continue;
            c.times = read_floats(model, s.input, 1);
            c.values = read_floats(model, s.output, c.components);
            if (c.times.empty() || c.values.empty()) continue;
            // Key times rise within a channel, so its last one is its end. Channels ending at 1.5
            // and 2.0 give a clip of 2.0.
            clip.duration = std::max(clip.duration, c.times.back());
            clip.channels.push_back(std::move(c));
        }
        out.animations.push_back(std::move(clip));
    }
    // Reached only after a successful parse, so ok can be true even if single surfaces or channels
    // were dropped.
    out.ok = true;
    return out;
}

// A file that cannot be read gives the same kind of result as a broken one: a warning in the log
// and a bare root.
GltfScene load_glb(const std::filesystem::path& path, const GltfOptions& options) {
    const std::optional<std::string> bytes = read_file(path);
    if (!bytes) {
        log_warn(strf("[render] model not found: %s", path_to_utf8(path).c_str()));
        GltfScene out;
        out.root = std::make_unique<Node3D>("Model");
        return out;
    }
    return load_glb_from_memory(*bytes, path_to_utf8(path), options);
}

}  // namespace engine
