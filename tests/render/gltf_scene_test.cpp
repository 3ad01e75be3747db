/*
 * Builds a tiny glTF model in memory, has tinygltf write it out as binary glTF, and feeds the
 * bytes to the engine's loader. One test checks that hierarchy, names, mesh, material and
 * animation come through. The other cuts or replaces the bytes and expects a failed load that
 * still has an empty root. Both rest on make_glb giving a valid file.
 */
#include "engine/render/gltf_scene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include <tiny_gltf.h>

#include "engine/render/mesh_instance_3d.h"

using namespace engine;

namespace {

// A model built in code: Root -> Body (a triangle) -> Head, and a clip
// "Wave" turning Head.
std::string make_glb() {
    tinygltf::Model m;
    tinygltf::Buffer buf;
    const float pos[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const uint16_t idx[3] = {0, 1, 2};
    const float times[2] = {0, 1.5f};
    // Quaternions in glTF's x, y, z, w order: identity, then a quarter turn about Y, since sin and
    // cos of 45 degrees are both 0.7071.
    const float rots[8] = {0, 0, 0, 1, 0, 0.7071f, 0, 0.7071f};
    // Returns the offset where the bytes start and pads to a multiple of 4 afterwards, because
    // glTF wants accessor data aligned to its component size. The positions fill 0 to 36, the
    // indices end at 42 and are padded to 44, so the float times start aligned at 44.
    auto append = [&](const void* p, size_t n) {
        const size_t at = buf.data.size();
        buf.data.resize(at + n);
        std::memcpy(buf.data.data() + at, p, n);
        while (buf.data.size() % 4) buf.data.push_back(0);
        return at;
    };
    // The length passed in leaves out the padding. The result is an index, since glTF objects
    // refer to one another by position in the model's arrays.
    auto view = [&](size_t at, size_t len) {
        tinygltf::BufferView v;
        v.buffer = 0;
        v.byteOffset = at;
        v.byteLength = len;
        m.bufferViews.push_back(v);
        return int(m.bufferViews.size()) - 1;
    };
    auto accessor = [&](int v, int comp, int type, size_t count) {
        tinygltf::Accessor a;
        a.bufferView = v;
        a.componentType = comp;
        a.type = type;
        a.count = count;
        m.accessors.push_back(a);
        return int(m.accessors.size()) - 1;
    };
    const int a_pos = accessor(view(append(pos, sizeof pos), sizeof pos), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 3);
    // The format requires min and max on a POSITION accessor; these are the per-axis extremes of
    // pos.
    m.accessors[size_t(a_pos)].minValues = {0, 0, 0};
    m.accessors[size_t(a_pos)].maxValues = {1, 1, 0};
    const int a_idx = accessor(view(append(idx, sizeof idx), sizeof idx), TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR, 3);
    const int a_t = accessor(view(append(times, sizeof times), sizeof times), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_SCALAR, 2);
    const int a_r = accessor(view(append(rots, sizeof rots), sizeof rots), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, 2);
    // This copies buf, so it has to follow the last append; later bytes would not reach the model.
    m.buffers.push_back(buf);
    tinygltf::Material mat;
    mat.pbrMetallicRoughness.baseColorFactor = {1, 0.2140411, 0, 1};  // linear, as the format has it
    m.materials.push_back(mat);
    tinygltf::Primitive prim;
    prim.attributes["POSITION"] = a_pos;
    prim.indices = a_idx;
    prim.material = 0;
    prim.mode = TINYGLTF_MODE_TRIANGLES;
    tinygltf::Mesh mesh;
    mesh.name = "Tri";
    mesh.primitives.push_back(prim);
    m.meshes.push_back(mesh);
    tinygltf::Node root, body, head;
    root.name = "Root";
    // Children, scene roots and the animation target are indices into m.nodes, so they hold only
    // while the order stays root 0, body 1, head 2.
    root.children = {1};
    body.name = "Body";
    body.mesh = 0;
    body.translation = {0, 2, 0};
    body.children = {2};
    head.name = "Head";
    m.nodes = {root, body, head};
    tinygltf::Scene scene;
    scene.nodes = {0};
    m.scenes.push_back(scene);
    m.defaultScene = 0;
    tinygltf::Animation anim;
    anim.name = "Wave";
    tinygltf::AnimationSampler s;
    s.input = a_t;
    s.output = a_r;
    s.interpolation = "LINEAR";
    anim.samplers.push_back(s);
    tinygltf::AnimationChannel ch;
    ch.sampler = 0;
    ch.target_node = 2;
    ch.target_path = "rotation";
    anim.channels.push_back(ch);
    m.animations.push_back(anim);
    std::ostringstream out;
    tinygltf::TinyGLTF writer;
    // The flags turn pretty printing off and binary output on; the result is a string that may
    // contain zero bytes.
    writer.WriteGltfSceneToStream(&m, out, false, true);
    return out.str();
}

}  // namespace

TEST(GltfScene, keeps_node_names_meshes_materials_and_clips) {
    const GltfScene s = load_glb_from_memory(make_glb(), "test.glb");
    ASSERT_TRUE(s.ok);
    Node* head = s.root->get_node("Root/Body/Head");
    ASSERT_NE(head, nullptr);
    auto* body = s.root->get_node_as<MeshInstance3D>("Root/Body");
    // ASSERT rather than EXPECT, because the lines below dereference the pointer.
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->position, glm::vec3(0, 2, 0));
    ASSERT_TRUE(body->mesh);
    EXPECT_EQ(body->mesh->primitive_count(), 1);
    auto mat = std::dynamic_pointer_cast<StandardMaterial>(body->mesh->surface_material(0));
    ASSERT_TRUE(mat);
    // The material holds sRGB: the file's linear 0.214 is 0.5.
    const glm::vec4 want(1, 0.5f, 0, 1);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(mat->albedo_color[i], want[i], 1e-5f) << i;
    const AnimationClip* wave = s.find_animation("Wave");
    ASSERT_NE(wave, nullptr);
    EXPECT_FLOAT_EQ(wave->duration, 1.5f);
    ASSERT_EQ(wave->channels.size(), 1u);
    // The file targets node index 2; the clip holds the node's name instead.
    EXPECT_EQ(wave->channels[0].node, "Head");
    // Two keys of four quaternion components, stored flat.
    EXPECT_EQ(wave->channels[0].values.size(), 8u);
}

TEST(GltfScene, missing_truncated_or_garbage_files_give_an_empty_model) {
    const std::string good = make_glb();
    // Among these are the magic without the rest of its header, a file shorter than the length its
    // header declares, and bytes that lack the magic.
    const std::string inputs[] = {"", "glTF", good.substr(0, good.size() / 2), std::string(200, '\x7f')};
    for (const std::string& bytes : inputs) {
        const GltfScene s = load_glb_from_memory(bytes, "bad.glb");
        EXPECT_FALSE(s.ok);
        // A failed load still has to hand back a root node, so callers can use it without a null
        // check.
        ASSERT_TRUE(s.root);
        EXPECT_EQ(s.root->child_count(), 0);
    }
    EXPECT_FALSE(load_glb("no/such/model.glb").ok);
}
