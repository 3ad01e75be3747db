#pragma once
// Draws a mesh; each surface may get its own material in place of the mesh's.
#include <memory>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/visual_instance_3d.h"

namespace engine {

class MeshInstance3D : public VisualInstance3D {
public:
    explicit MeshInstance3D(std::string name = "MeshInstance3D") : VisualInstance3D(std::move(name)) {}

    std::shared_ptr<Mesh> mesh;

    void set_surface_override_material(int surface, std::shared_ptr<Material> material);
    std::shared_ptr<Material> surface_override_material(int surface) const;
    // The material a surface is drawn with: override, then per-surface
    // override, then the mesh's own; nullptr means the default material.
    std::shared_ptr<Material> active_material(int surface) const;

    Aabb local_aabb() const override { return mesh ? mesh->aabb() : Aabb{}; }

private:
    std::vector<std::shared_ptr<Material>> _surface_overrides;
};

}  // namespace engine
