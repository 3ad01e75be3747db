/*
 * Gives a model's surfaces override materials chosen by a skin code and leaves the mesh's own
 * materials untouched. apply walks the node tree and sends textured surfaces to _skin_copy and
 * pack surfaces to _pack_copy. Both clone a source material on the first request and return the
 * cached clone afterwards, so models that share a mesh material share its clones. The skin clones
 * take their texture from texture, which keeps one per code. clip stands apart from this and only
 * picks an animation name.
 */
#include "frontend/skin_dresser.h"

#include <algorithm>
#include <filesystem>

#include "engine/files/user_paths.h"
#include "engine/render/mesh_instance_3d.h"
#include "frontend/skins.h"

SkinDresser::SkinDresser()
    : _loader([](int code) -> std::shared_ptr<engine::Texture> {
          const std::filesystem::path path = engine::resource_path(Skins::texture_path(code));
          std::error_code ec;
          // The error_code overload does not throw, so a path that cannot be examined counts as no
          // texture.
          if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
          return engine::Texture::load_png(path);
      }) {}

std::shared_ptr<engine::Texture> SkinDresser::texture(int code) {
    // Done before the lookup, so codes such as -1 and 12 share the entry of code 0.
    code = Skins::valid(code);
    if (auto it = _textures.find(code); it != _textures.end()) return it->second;
    return _textures[code] = _loader ? _loader(code) : nullptr;
}

std::shared_ptr<engine::Material> SkinDresser::_skin_copy(const std::shared_ptr<engine::StandardMaterial>& m,
                                                          int code) {
    const auto key = std::make_pair(static_cast<const engine::Material*>(m.get()), code);
    if (auto it = _skins.find(key); it != _skins.end()) return it->second;
    auto copy = std::make_shared<engine::StandardMaterial>(*m);
    copy->albedo_texture = texture(code);
    // The key is only an address. If the source were freed, a new material could get the same
    // address and be handed this stale copy.
    _sources.push_back(m);
    return _skins[key] = copy;
}

std::shared_ptr<engine::Material> SkinDresser::_pack_copy(const std::shared_ptr<engine::StandardMaterial>& m,
                                                          int profession) {
    const auto key = std::make_pair(static_cast<const engine::Material*>(m.get()), profession);
    if (auto it = _packs.find(key); it != _packs.end()) return it->second;
    auto copy = std::make_shared<engine::StandardMaterial>(*m);
    // pack_colour takes a skin code, not a profession: 3 becomes code 6, which leads back to row
    // 3. Both sexes share the row, so the even code serves for both.
    const glm::dvec3 c = Skins::pack_colour(profession * 2);
    copy->albedo_color = glm::vec4(float(c.r), float(c.g), float(c.b), m->albedo_color.a);
    _sources.push_back(m);
    return _packs[key] = copy;
}

void SkinDresser::apply(engine::Node* model, int code) {
    if (!model) return;
    code = Skins::valid(code);
    std::vector<engine::Node*> todo{model};
    while (!todo.empty()) {
        engine::Node* n = todo.back();
        todo.pop_back();
        for (engine::Node* c : n->children()) todo.push_back(c);
        auto* mi = dynamic_cast<engine::MeshInstance3D*>(n);
        if (!mi || !mi->mesh) continue;
        for (int s = 0; s < mi->mesh->surface_count(); ++s) {
            // The mesh's own material, never an override a former dressing left.
            auto standard = std::dynamic_pointer_cast<engine::StandardMaterial>(mi->mesh->surface_material(s));
            if (!standard) continue;
            // The texture is tested first, so a textured surface counts as skin whatever its name.
            // A surface that fits neither case keeps what it has.
            if (standard->albedo_texture)
                mi->set_surface_override_material(s, _skin_copy(standard, code));
            else if (standard->resource_name == PACK_SHELL)
                mi->set_surface_override_material(s, _pack_copy(standard, Skins::prof(code)));
        }
    }
}

std::string SkinDresser::clip(const std::vector<engine::AnimationClip>* clips, std::string_view base, int code) {
    if (!clips) return {};
    const auto has = [&](const std::string& name) {
        return std::any_of(clips->begin(), clips->end(), [&](const engine::AnimationClip& c) { return c.name == name; });
    };
    const std::string own = Skins::clip_variant(base, code);
    if (has(own)) return own;
    if (has(std::string(base))) return std::string(base);
    return {};
}
