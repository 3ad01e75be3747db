#pragma once
// The creatures' model files, each read once: every creature of a kind gets
// a copy of the one loaded model (its meshes shared). A missing or unreadable
// file, or one without the part the kind needs, is remembered as none, so the
// kind falls back to its built-in figure without trying the file again.
#include <map>
#include <memory>
#include <string>

#include "engine/render/node_3d.h"

class ModelShelf {
public:
    // The model at a path of the resource folder when it loads and holds a
    // node named `needs` (empty: any model); null otherwise.
    std::shared_ptr<const engine::Node3D> get(const std::string& path, const std::string& needs = {});

private:
    std::map<std::string, std::shared_ptr<const engine::Node3D>> _models;
};
