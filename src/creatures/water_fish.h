#pragma once
// The fish of the seas around the player, as a node of the World: once a
// frame it steers the fish schools with the World's water and player and
// draws each fish as a copy of the fish model, tinted in its school's
// colour. Without the model (a missing file, or the dedicated server, which
// draws nothing) there are no fish at all.
#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include "creatures/fish_schools.h"
#include "engine/scene/node.h"

class World;
namespace engine {
class Material;
class Node3D;
}  // namespace engine

class WaterFish final : public engine::Node {
public:
    static constexpr const char* FISH_MODEL = "models/SpawnTown/fish.glb";
    static constexpr const char* BODY_MATERIAL = "fish_body";

    WaterFish() : engine::Node("WaterFish") {}
    void setup(World* world, std::shared_ptr<const engine::Node3D> model) {
        _world = world;
        _model = std::move(model);
    }
    World* world() const { return _world; }
    FishSchools& schools() { return _schools; }
    // The drawn fish of a pool slot (null until its first school), and its tail.
    engine::Node3D* fish_node(size_t slot) const { return slot < _looks.size() ? _looks[slot].node : nullptr; }
    engine::Node3D* fish_tail(size_t slot) const { return slot < _looks.size() ? _looks[slot].tail : nullptr; }
    // One frame; the scene calls it as the node's frame update.
    void step(double delta);

protected:
    void _process(double delta) override { step(delta); }

private:
    struct Look {
        engine::Node3D* node = nullptr;
        engine::Node3D* tail = nullptr;
        int colour = -1;  // the colour it is tinted in
    };
    void _draw();
    Look _make_look();
    void _tint(Look& look, int colour);

    World* _world = nullptr;
    std::shared_ptr<const engine::Node3D> _model;
    FishSchools _schools;
    std::array<Look, FishSchools::MAX_FISH> _looks{};
    // One body material per colour, shared by every fish of that colour.
    std::map<int, std::shared_ptr<engine::Material>> _bodies;
};
