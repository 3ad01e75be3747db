/*
 * Loads model files on first request and answers later ones from a map, handing out shared
 * ownership of one read-only model.
 */
#include "creatures/model_shelf.h"

#include <filesystem>
#include <system_error>

#include "engine/files/user_paths.h"
#include "engine/render/gltf_scene.h"
#include "props/prop_model.h"

std::shared_ptr<const engine::Node3D> ModelShelf::get(const std::string& path, const std::string& needs) {
    // The needed part belongs to the key, since the same file may pass for one part name and fail
    // for another.
    const std::string key = path + '\n' + needs;
    auto it = _models.find(key);
    if (it != _models.end()) return it->second;
    std::shared_ptr<const engine::Node3D> model;
    const std::filesystem::path file = engine::resource_path(path);
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        engine::GltfScene scene = engine::load_glb(file);
        if (scene.ok && (needs.empty() || PropModel::find_named(scene.root.get(), needs)))
            model = std::shared_ptr<const engine::Node3D>(std::move(scene.root));
    }
    // Failures are stored as null too.
    _models.emplace(key, model);
    return model;
}
