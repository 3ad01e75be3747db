/*
 * Builds a self-contained scene around one PlacedProp and drives it from the scene's own clock.
 * The constructor fills in the services, _ready creates the surroundings and the cutter, and
 * _process advances the clock and renews the cutter's power. The cutter holds a raw pointer to
 * _services, so the two must be separated before the scene's members go.
 */
#include "cutter_scene.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/files/user_paths.h"
#include "engine/render/camera_3d.h"
#include "engine/render/environment.h"
#include "engine/render/light_3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"
#include "items/items.h"
#include "machines/machine_context.h"
#include "machines/machine_kinds.h"
#include "planet/vox.h"
#include "props/placed_prop.h"
#include "props/prop_services.h"

namespace {

class CutterScene final : public engine::Node3D {
public:
    CutterScene() : engine::Node3D("CutterTestScene") {
        _services.resource_dir = engine::resource_dir();
        _services.load_images = true;
        // Reads _clock at each call, so the prop's time moves only when _process runs.
        _services.now_ms = [this] { return _clock * 1000.0; };
        _services.make_machine = [this](PlacedProp& p) { return MachineKinds::make(p, _ctx); };
    }

    // The props leave while the services they point at still exist.
    ~CutterScene() override {
        // Members are destroyed before the base class, so detaching has to happen in this body.
        for (engine::Node* c : children()) remove_child(c);
    }

protected:
    void _ready() override {
        auto* env = make_child<engine::WorldEnvironment>("Environment");
        env->environment->clear_color = {0.62f, 0.66f, 0.72f};
        env->environment->ambient_color = {0.55f, 0.57f, 0.62f};
        env->environment->ambient_sky_contribution = 0.0f;
        env->environment->ambient_energy = 0.7f;
        auto* sun = make_child<engine::DirectionalLight3D>("Sun");
        // The product acts right to left: the 30° turn about y comes first, then the 50° tilt
        // about x.
        sun->basis = glm::mat3(glm::rotate(glm::mat4(1.0f), glm::radians(-50.0f), glm::vec3(1, 0, 0)) *
                               glm::rotate(glm::mat4(1.0f), glm::radians(30.0f), glm::vec3(0, 1, 0)));
        sun->energy = 1.2f;
        sun->shadow_enabled = true;
        auto floor_mat = std::make_shared<engine::StandardMaterial>();
        floor_mat->albedo_color = {0.42f, 0.43f, 0.45f, 1.0f};
        auto* floor = make_child<engine::MeshInstance3D>("Floor");
        floor->mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::box({10.0f, 0.1f, 10.0f}), floor_mat);
        // Lowered by half its 0.1 thickness, a box centred on its origin has its top at y = 0,
        // where the cutter stands.
        floor->position = {0.0f, -0.05f, 0.0f};
        auto* cam = make_child<engine::Camera3D>("Camera");
        const glm::vec3 eye{0.75f, 1.25f, 1.35f}, at{0.0f, 0.78f, 0.1f};
        // lookAt maps world to view; the camera node needs the opposite, hence the inverse. The
        // 3×3 part drops the translation, which is set separately.
        cam->basis = glm::mat3(glm::inverse(glm::lookAt(eye, at, glm::vec3(0, 1, 0))));
        cam->position = eye;
        cam->make_current();
        _cutter = make_child<PlacedProp>();
        // Set before setup, so the services are in place for anything setup calls.
        _cutter->services = &_services;
        _cutter->position = glm::dvec3(0.0, 0.0, 0.0);
        _cutter->setup(Vox::CUTTER);
        _cutter->set_transform(glm::dvec3(0.0), glm::dmat3(1.0));
        _cutter->powered = true;
        _cutter->start_smelt(Items::SILICON_WAFER, 2, 120.0);
        // Makes the 120 s job look 25 s old, about a fifth done. front() relies on start_smelt
        // having queued it.
        _cutter->smelt_jobs.front().left = 95.0;
        _cutter->bio[Items::SILICON_WAFER] = 3;
    }
    void _process(double delta) override {
        _clock += delta;
        // No controller here: the scene keeps the cutter's grid time fresh.
        _cutter->powered = true;
        // The same reading that now_ms returns, so the stamp is exactly current; the clock must
        // advance first.
        _cutter->grid_seen_ms = _clock * 1000.0;
    }

private:
    PropServices _services;
    MachineContext _ctx;
    PlacedProp* _cutter = nullptr;
    double _clock = 0.0;
};

}  // namespace

std::unique_ptr<engine::Node> make_cutter_scene() { return std::make_unique<CutterScene>(); }
