/*
 * Produces the shuttle's node tree under a parent, from a model file when one loads and from boxes
 * and cylinders otherwise. Both routes end in a node named "Model" and append their glowing
 * materials to the caller's heat vector with emission energy 0, so the caller drives the glow
 * without knowing which route ran. The vector and the surfaces share the same material objects, so
 * one write to the energy shows wherever that material is worn. The flame material stands apart
 * and shares no state with the build.
 */
#include "structures/shuttle_model.h"

#include <glm/gtc/matrix_transform.hpp>

#include <filesystem>
#include <system_error>

#include "engine/files/user_paths.h"
#include "engine/render/gltf_scene.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"

namespace {

using engine::PrimitiveMeshes;
using engine::StandardMaterial;
using Mat = std::shared_ptr<StandardMaterial>;

// Each call makes a fresh opaque material, so changing the emission or fog of one paint leaves the
// others alone.
Mat paint(glm::vec3 rgb, float roughness, float metallic = 0.1f) {
    auto m = std::make_shared<StandardMaterial>();
    m->albedo_color = glm::vec4(rgb, 1.0f);
    m->roughness = roughness;
    // Little metal: without reflections to show, a metallic surface reads as a hole.
    m->metallic = metallic;
    return m;
}

// The material is shared, not copied: boxes given the same one change together, which is how the
// nose and its tip glow as one.
engine::MeshInstance3D* box(engine::Node3D& parent, const char* name, glm::vec3 size, glm::vec3 at, const Mat& m) {
    auto* b = parent.make_child<engine::MeshInstance3D>(name);
    b->mesh = PrimitiveMeshes::make(PrimitiveMeshes::box(size), m);
    b->position = at;
    return b;
}

// A cylinder lying along z (engines) or standing along y (the antenna).
engine::MeshInstance3D* tube(engine::Node3D& parent, const char* name, float r0, float r1, float length, glm::vec3 at,
                             const Mat& m, bool along_z) {
    auto* c = parent.make_child<engine::MeshInstance3D>(name);
    c->mesh = PrimitiveMeshes::make(PrimitiveMeshes::cylinder(r0, r1, length, 12, 1), m);
    c->position = at;
    // A quarter turn about x carries the cylinder's own axis from (0, 1, 0) to (0, 0, 1).
    if (along_z) c->basis = glm::mat3(glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1, 0, 0)));
    return c;
}

// Every surface of the loaded model gets its own copy of its material where
// the shuttle changes it: the heat surfaces glow, and out of the fog all of
// them stay plain to see.
void own_materials(engine::Node& n, std::vector<Mat>& heat, bool fogged) {
    // Nodes without a mesh are passed over here, but the walk below still goes through their
    // children.
    if (auto* mi = dynamic_cast<engine::MeshInstance3D*>(&n); mi && mi->mesh)
        for (int k = 0; k < mi->mesh->surface_count(); ++k) {
            auto* had = dynamic_cast<StandardMaterial*>(mi->active_material(k).get());
            if (!had) continue;
            const bool hot = had->resource_name == ShuttleModel::HEAT_MATERIAL;
            // With fog on, a cold surface needs no change and keeps the material it was loaded
            // with.
            if (!hot && fogged) continue;
            // The copy is made per surface, so a model with three heat surfaces adds three entries
            // to the vector, and the loaded material stays as it was.
            auto copy = std::make_shared<StandardMaterial>(*had);
            copy->state.fog = fogged;
            if (hot) {
                copy->emission = ShuttleModel::HEAT_GLOW;
                copy->emission_energy = 0.0f;
                heat.push_back(copy);
            }
            mi->set_surface_override_material(k, copy);
        }
    for (engine::Node* c : n.children()) own_materials(*c, heat, fogged);
}

// Gives null when the file does not load or its root is empty. Both are checked before the parent
// or the heat vector is touched, so build() can fall back to boxes with nothing left over.
engine::Node3D* load_model(engine::Node3D& parent, std::string_view variant, std::vector<Mat>& heat, bool fogged) {
    engine::GltfScene scene = engine::load_glb(engine::resource_path(ShuttleModel::model_path(variant)));
    if (!scene.ok || scene.root->children().empty()) return nullptr;
    scene.root->set_name("Model");
    // The move hands the tree to the parent; from here on it is reached through the returned
    // pointer, not through scene.root.
    auto* model = static_cast<engine::Node3D*>(parent.add_child(std::move(scene.root)));
    own_materials(*model, heat, fogged);
    return model;
}

}  // namespace

// The error code keeps exists() from throwing; a failed lookup counts as a missing file. The
// standard path is returned unchecked, so build() tests it again.
std::string ShuttleModel::model_path(std::string_view variant) {
    std::error_code ec;
    if (variant == "arida" && std::filesystem::exists(engine::resource_path(MODEL_ARIDA), ec)) return MODEL_ARIDA;
    return MODEL;
}

engine::Node3D* ShuttleModel::build(engine::Node3D& parent, std::string_view variant, std::vector<Mat>& heat,
                                    bool fogged) {
    std::error_code ec;
    // A file that exists but fails to load also ends in the boxes below. A desert shuttle that
    // lacks its own file but finds the standard one wears the standard model, not the sand
    // colours.
    if (std::filesystem::exists(engine::resource_path(model_path(variant)), ec))
        if (engine::Node3D* model = load_model(parent, variant, heat, fogged)) return model;
    const bool desert = variant == "arida";
    const Mat hull = desert ? paint({0.80f, 0.70f, 0.52f}, 0.7f) : paint({0.80f, 0.81f, 0.78f}, 0.6f);
    const Mat band = desert ? paint({0.55f, 0.30f, 0.16f}, 0.6f) : paint({0.93f, 0.45f, 0.12f}, 0.55f);
    const Mat panel = desert ? paint({0.62f, 0.54f, 0.42f}, 0.7f) : paint({0.58f, 0.60f, 0.62f}, 0.5f, 0.25f);
    const Mat metal = paint({0.46f, 0.47f, 0.49f}, 0.45f, 0.15f);
    const Mat soot = paint({0.36f, 0.33f, 0.31f}, 0.95f);
    const Mat glass = paint({0.16f, 0.24f, 0.30f}, 0.15f, 0.2f);
    // The scorched surfaces carry the heat glow.
    const Mat nose = paint({0.30f, 0.26f, 0.24f}, 0.9f);
    const Mat shield = paint({0.24f, 0.21f, 0.20f}, 0.95f);
    // The caller gets two entries here, nose first and then shield. The nozzles wear the shield
    // material too, so they glow with it.
    for (const Mat& m : {nose, shield}) {
        m->emission = HEAT_GLOW;
        m->emission_energy = 0.0f;
        heat.push_back(m);
    }
    for (const Mat& m : {hull, band, panel, metal, soot, glass, nose, shield}) m->state.fog = fogged;

    auto* model = parent.make_child<engine::Node3D>("Model");
    // The hull reaches 1.0 to each side, 0.6 up and down, and from -1.2 to 2.0 along z; the other
    // parts are placed against these faces.
    box(*model, "Hull", {2.0f, 1.2f, 3.2f}, {0.0f, 0.0f, 0.4f}, hull);
    box(*model, "Band", {2.04f, 0.26f, 3.0f}, {0.0f, 0.12f, 0.45f}, band);
    box(*model, "Nose", {1.6f, 0.9f, 1.2f}, {0.0f, -0.08f, -1.6f}, nose);
    box(*model, "NoseTip", {1.0f, 0.55f, 0.3f}, {0.0f, -0.14f, -2.3f}, nose);
    box(*model, "HeatShield", {2.1f, 0.18f, 4.3f}, {0.0f, -0.66f, -0.05f}, shield);
    box(*model, "Window", {1.1f, 0.32f, 0.06f}, {0.0f, 0.34f, -1.23f}, glass);
    box(*model, "Hatch", {0.06f, 0.8f, 0.9f}, {-1.02f, 0.02f, 1.1f}, panel);
    // Soot where the flames of the entry licked the hull.
    box(*model, "SootTop", {1.4f, 0.04f, 1.3f}, {0.1f, 0.61f, -0.5f}, soot);
    // Centred at 1.01 and 0.04 thick, it reaches x = 1.03, just proud of the hull's side at 1.0,
    // so the two faces do not fight for the same depth.
    box(*model, "SootSide", {0.04f, 0.5f, 1.1f}, {1.01f, -0.2f, -0.7f}, soot);
    for (float x : {-0.5f, 0.5f}) {
        // The engines run from z = 2.0, the hull's back, to 2.6, and the nozzle plates close them
        // at 2.58 to 2.66.
        tube(*model, x < 0.0f ? "EngineL" : "EngineR", 0.34f, 0.42f, 0.6f, {x, -0.05f, 2.3f}, metal, true);
        box(*model, x < 0.0f ? "NozzleL" : "NozzleR", {0.5f, 0.5f, 0.08f}, {x, -0.05f, 2.62f}, shield);
    }
    // The loose parts: the crash throws or tears them off.
    box(*model, "Debris_FinTop", {0.12f, 0.75f, 1.0f}, {0.0f, 0.96f, 1.5f}, band);
    // Loose parts are told by their name prefix, so a renamed one would no longer count as debris.
    // This panel lies on the hull's side, from x = 1.00 to 1.08.
    box(*model, "Debris_Panel1", {0.08f, 0.7f, 1.2f}, {1.04f, 0.0f, 0.1f}, panel);
    box(*model, "Debris_Panel2", {0.08f, 0.7f, 1.2f}, {-1.04f, 0.0f, -0.3f}, panel);
    // The foot stands on the hull's top: 1.05 less half of 0.9 is 0.6.
    tube(*model, "Debris_Antenna", 0.03f, 0.05f, 0.9f, {0.45f, 1.05f, -0.6f}, metal, false);
    return model;
}

std::shared_ptr<engine::StandardMaterial> ShuttleModel::flame_material(const glm::vec3& rgb, bool fogged) {
    auto m = std::make_shared<engine::StandardMaterial>();
    m->albedo_color = glm::vec4(rgb, 1.0f);
    m->state.unshaded = true;
    // Added light sums to the same colour in whatever order nested shapes are drawn, so they need
    // no sorting among themselves.
    m->state.blend = engine::BlendMode::Add;
    m->state.transparency = engine::Transparency::AlphaBlend;
    m->state.depth_write = false;
    m->state.cull = engine::CullMode::Disabled;
    m->state.fog = fogged;
    return m;
}
