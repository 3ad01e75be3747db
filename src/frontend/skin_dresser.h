#pragma once
// Dressing colonist models by skin code. Every surface whose standard
// material has an albedo texture is skin and gets the code's texture; a
// surface whose material is named "PackShell" is the backpack and gets the
// profession's pack colour. The copies are cached for the dresser's life, so
// re-dressing a model reuses them; a missing skin texture is remembered as
// none and never looked up again. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/gltf_scene.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"

class SkinDresser {
public:
    static constexpr std::string_view PACK_SHELL = "PackShell";
    // Loads a skin texture by code; nullptr when there is none.
    using TextureLoader = std::function<std::shared_ptr<engine::Texture>(int code)>;

    // Default: the PNG files of the resource folder.
    SkinDresser();
    explicit SkinDresser(TextureLoader loader) : _loader(std::move(loader)) {}

    std::shared_ptr<engine::Texture> texture(int code);
    // Dresses the model and every node below it; nothing without a model.
    void apply(engine::Node* model, int code);
    // The profession's own variant of a clip, else the base clip, else "".
    static std::string clip(const std::vector<engine::AnimationClip>* clips, std::string_view base, int code);

private:
    std::shared_ptr<engine::Material> _skin_copy(const std::shared_ptr<engine::StandardMaterial>& m, int code);
    std::shared_ptr<engine::Material> _pack_copy(const std::shared_ptr<engine::StandardMaterial>& m, int profession);

    TextureLoader _loader;
    std::map<int, std::shared_ptr<engine::Texture>> _textures;  // a null entry: no file
    std::map<std::pair<const engine::Material*, int>, std::shared_ptr<engine::Material>> _skins;
    std::map<std::pair<const engine::Material*, int>, std::shared_ptr<engine::Material>> _packs;
    // The source materials stay alive while their copies are keyed by them.
    std::vector<std::shared_ptr<engine::Material>> _sources;
};
