#pragma once
#include <memory>

#include "engine/render/multi_mesh.h"
#include "engine/render/visual_instance_3d.h"

namespace engine {

// Draws a MultiMesh: every instance in one call per surface.
class MultiMeshInstance3D : public VisualInstance3D {
public:
    explicit MultiMeshInstance3D(std::string name = "MultiMeshInstance3D") : VisualInstance3D(std::move(name)) {}
    std::shared_ptr<MultiMesh> multimesh;
    Aabb local_aabb() const override { return multimesh ? multimesh->aabb() : Aabb{}; }
};

}  // namespace engine
