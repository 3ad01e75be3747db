#pragma once
// Models from binary glTF (.glb) files: a Node3D tree whose nodes keep their
// names (code finds "Head" with get_node), MeshInstance3D nodes with one
// surface per primitive and standard materials, and the animations as plain
// keyframe data for whoever plays them. A missing or malformed file gives a
// warning and an empty root, never a crash.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/node_3d.h"

namespace engine {

struct AnimationChannel {
    enum class Path { Translation, Rotation, Scale, Weights };
    std::string node;          // target node name
    Path path = Path::Translation;
    std::string interpolation; // "LINEAR", "STEP" or "CUBICSPLINE"
    std::vector<float> times;
    std::vector<float> values; // components per key: 3, 4 (x, y, z, w) or the weight count
    int components = 3;
};

struct AnimationClip {
    std::string name;
    float duration = 0.0f;
    std::vector<AnimationChannel> channels;
};

struct GltfScene {
    std::unique_ptr<Node3D> root;  // never null
    std::vector<AnimationClip> animations;
    bool ok = false;               // false: the file was missing or unreadable
    const AnimationClip* find_animation(const std::string& name) const;
};

struct GltfOptions {
    bool load_images = true;  // false on the server and bots: skip decoding textures
};

GltfScene load_glb(const std::filesystem::path& path, const GltfOptions& options = {});
GltfScene load_glb_from_memory(const std::string& bytes, const std::string& label, const GltfOptions& options = {});

}  // namespace engine
