#pragma once
// The picture of an item lying in or on a machine (a pan's ingredients, the
// dishes on a table): the item's sprite, sampled nearest and cut out at half
// alpha, both faces drawn, unshaded. Without a sprite file (or without
// loaded images, as on a server or in tests) a card of the item's colour.
#include <memory>

#include <glm/vec3.hpp>

namespace engine {
class StandardMaterial;
}
struct MachineContext;

class ItemIcon {
public:
    static std::shared_ptr<engine::StandardMaterial> material(MachineContext& ctx, int item);
    // True when the material shows the item's picture rather than its colour.
    static bool pictured(const engine::StandardMaterial& m);
    // The colour a tint starts from: white over a picture, the item's own on a card.
    static glm::vec3 base_colour(const engine::StandardMaterial& m, int item);
};
