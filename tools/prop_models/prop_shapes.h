#pragma once
// The placed props' models, one builder each, by their path under the
// resource folder. Sizes are in metres with the origin at the bottom centre
// (the door at its hinge, the gate at its hinge side), so that the kinds
// that keep their own scale stand right.
#include <functional>
#include <string_view>
#include <vector>

#include "glb_builder.h"

struct PropShape {
    std::string_view path;
    std::function<void(GlbBuilder&)> build;
};

std::vector<PropShape> prop_shapes();
