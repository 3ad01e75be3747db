/*
 * Keeps a node's per-surface material overrides and picks the material to draw with, the most
 * specific setting losing to material_override.
 */
#include "engine/render/mesh_instance_3d.h"

namespace engine {

void MeshInstance3D::set_surface_override_material(int surface, std::shared_ptr<Material> material) {
    if (surface < 0) return;
    // The list grows only as far as needed: surface 3 on an empty list makes 4 slots, and the null
    // ones fall through to the mesh's material.
    if (size_t(surface) >= _surface_overrides.size()) _surface_overrides.resize(size_t(surface) + 1);
    _surface_overrides[size_t(surface)] = std::move(material);
}

std::shared_ptr<Material> MeshInstance3D::surface_override_material(int surface) const {
    if (surface < 0 || size_t(surface) >= _surface_overrides.size()) return nullptr;
    return _surface_overrides[size_t(surface)];
}

std::shared_ptr<Material> MeshInstance3D::active_material(int surface) const {
    if (material_override) return material_override;
    if (auto m = surface_override_material(surface)) return m;
    return mesh ? mesh->surface_material(surface) : nullptr;
}

}  // namespace engine
