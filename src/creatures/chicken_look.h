#pragma once
// What a chicken looks like on screen: one pivot node per model part with a
// mesh of its coloured boxes, following the bird's place, facing and pose.
// Presentation only; the simulation never reads it.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/node_3d.h"

class Chicken;
class ChickenModel;

class ChickenLook final : public engine::Node3D {
public:
    ChickenLook() : engine::Node3D("ChickenLook") {}
    // Builds the pivots and meshes of the model when it changed.
    void sync(const Chicken& c);

private:
    void _build(const ChickenModel& m);

    std::vector<engine::Node3D*> _pivots;
    engine::Node3D* _root = nullptr;
    int64_t _built_key = -1;
};

// The looks of every chicken, under one holder node.
class ChickenLooks {
public:
    void sync(engine::Node3D& holder, const std::vector<Chicken*>& chickens);

private:
    std::vector<std::pair<const Chicken*, ChickenLook*>> _looks;
};
