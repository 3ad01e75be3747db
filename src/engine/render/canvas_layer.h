#pragma once
// A 2D drawing layer over the 3D view; canvas items below it draw in it.
// Lower layers draw first. Items outside every layer belong to layer 0.
#include "engine/scene/node.h"

namespace engine {

class CanvasLayer : public Node {
public:
    explicit CanvasLayer(std::string name = "CanvasLayer", int layer_order = 0)
        : Node(std::move(name)), layer(layer_order) {}
    int layer = 0;
    bool visible = true;
};

}  // namespace engine
