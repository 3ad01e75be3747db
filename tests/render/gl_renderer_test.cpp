// Renders small fixed scenes through the GL backend and checks known pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/font.h"
#include "engine/render/canvas_item.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/multi_mesh_instance_3d.h"
#include "engine/render/shader_material.h"
#include "gl_fixture.h"
#include "scene_helpers.h"

using namespace engine;

namespace {
int brightness(glm::ivec3 c) { return c.r + c.g + c.b; }
}  // namespace

using GlRender = GlFixture;

TEST_F(GlRender, lit_box_is_brighter_on_the_side_facing_the_light) {
    auto root = make_scene({0, 0, 3});
    auto mat = std::make_shared<StandardMaterial>();
    mat->albedo_color = {0.8f, 0.8f, 0.8f, 1};
    auto* box = add_box(root.get(), {0, 0, 0}, {1, 1, 1}, mat);
    box->rotate({0, 1, 0}, 0.785398f);  // two faces toward the camera
    auto* sun = root->make_child<DirectionalLight3D>("Sun");
    sun->look_at({-1, -0.2f, 0});  // shines toward -X: lights the right face
    auto* env = dynamic_cast<WorldEnvironment*>(root->find_child("Env"))->environment.get();
    env->ambient_color = {0.1f, 0.1f, 0.1f};
    env->ambient_energy = 1.0f;
    const Image img = frame(root.get(), "lit_box");
    const glm::ivec3 right = rgb(img, W / 2 + 30, H / 2), left = rgb(img, W / 2 - 30, H / 2);
    EXPECT_GT(brightness(right), brightness(left) + 150) << "right " << right.r << " left " << left.r;
    EXPECT_GT(left.r, 5) << "the shadowed side still gets ambient light";
    EXPECT_EQ(rgb(img, 5, 5), glm::ivec3(0)) << "the clear colour around the box";
}
