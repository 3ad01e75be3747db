#pragma once
// The supply shuttle's look, built from simple boxes and cylinders: a white
// hull with an orange band, a scorched nose and heat shield that glow when
// hot, twin engines, and four loose parts named "Debris_..." (antenna, two
// side panels, top fin). The desert shuttle ("arida") wears sand colours.
// Nose toward -z, y up; the whole is about 2.0 x 1.2 x 4.4 m. The shuttle's
// model file, when the game has it, takes the place of the built look: its
// surfaces of the material "heat" glow, and its "Debris_..." parts are the
// loose ones.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/node_3d.h"

namespace engine {
class StandardMaterial;
}

struct ShuttleModel {
    static constexpr glm::vec3 HEAT_GLOW{1.0f, 0.42f, 0.1f};
    static constexpr glm::dvec3 SIZE{2.0, 1.2, 4.4};
    static constexpr const char* DEBRIS_PREFIX = "Debris_";
    static constexpr const char* MODEL = "models/CrashShuttle/shuttle.glb";
    static constexpr const char* MODEL_ARIDA = "models/CrashShuttleArida/shuttle_arida.glb";
    static constexpr const char* HEAT_MATERIAL = "heat";
    // The model file a variant wears: the desert one for "arida" when it is
    // there, else the standard one.
    static std::string model_path(std::string_view variant);

    // Builds it under `parent` as the node "Model" (the model file's copy
    // when there is one); the glowing surfaces' materials go to `heat`
    // (emission energy 0 until the caller drives it). Without fog it stays
    // plain to see far up in the sky.
    static engine::Node3D* build(engine::Node3D& parent, std::string_view variant,
                                 std::vector<std::shared_ptr<engine::StandardMaterial>>& heat, bool fogged = true);

    // The material of fire drawn as light: unshaded, added onto what lies
    // behind, seen from both sides and writing no depth, so nested shapes of
    // it read as flame from every side.
    static std::shared_ptr<engine::StandardMaterial> flame_material(const glm::vec3& rgb, bool fogged = true);
};
