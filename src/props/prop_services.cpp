/*
 * Reads and parses each model file at most once per path, hands out copies, and keeps the cache of
 * parked jobs. model takes its bytes from model_bytes. Both remember failures too, so a missing or
 * bad file is not tried again and a file added later goes unseen.
 */
#include "props/prop_services.h"

#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "props/prop_model.h"
#include "props/prop_net.h"

const std::string& PropServices::model_bytes(const std::string& path) {
    auto it = _model_files.find(path);
    if (it != _model_files.end()) return it->second;
    std::string bytes;
    if (!resource_dir.empty()) {
        std::ifstream in(resource_dir / path, std::ios::binary);
        if (in) {
            std::ostringstream s;
            s << in.rdbuf();
            bytes = s.str();
        }
    }
    return _model_files.emplace(path, std::move(bytes)).first->second;
}

engine::GltfScene PropServices::model(const std::string& path) {
    auto it = _models.find(path);
    if (it == _models.end()) {
        engine::GltfScene scene;
        if (const std::string& bytes = model_bytes(path); !bytes.empty()) {
            scene = engine::load_glb_from_memory(bytes, path, {.load_images = load_images});
            // Bounds that are not finite cannot be drawn or fitted.
            bool not_finite = false;
            if (scene.ok) PropModel::bounds(*scene.root, &not_finite);
            if (not_finite) {
                engine::log_warn("[props] model bounds not finite, drawn as a box: " + path);
                scene.ok = false;
            }
        }
        it = _models.emplace(path, std::move(scene)).first;
    }
    engine::GltfScene out;
    out.ok = it->second.ok;
    if (!out.ok) {
        // Even a failure returns a root node, so callers can use it without a null test.
        out.root = std::make_unique<engine::Node3D>("Model");
        return out;
    }
    // fit changes a root's scale and position, so handing out the cached nodes would let one prop
    // alter the next.
    out.root = PropModel::clone(*it->second.root);
    out.animations = it->second.animations;
    return out;
}

bool PropServices::networked() const { return net && net->networked(); }

void PropServices::remember_job(int planet, int64_t id, const std::string& key, int64_t value) {
    const auto at = std::make_pair(planet, id);
    // Zero removes the key, and the prop's entry goes with its last key. find is used so that a
    // zero for an unknown prop creates no entry.
    if (value == 0) {
        auto it = job_cache.find(at);
        if (it == job_cache.end()) return;
        it->second.erase(key);
        if (it->second.empty()) job_cache.erase(it);
        return;
    }
    job_cache[at].set(key, value);
}
