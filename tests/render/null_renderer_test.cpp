// The null backend walks, culls and counts the same scene without a GPU.
#include "engine/render/null_renderer.h"

#include <gtest/gtest.h>

#include "engine/scene/window.h"
#include "engine/render/canvas_item.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/cpu_particles_3d.h"
#include "engine/render/multi_mesh_instance_3d.h"
#include "scene_helpers.h"

using namespace engine;

TEST(NullRenderer, is_chosen_for_a_window_without_gl) {
    NullWindow w;
    std::unique_ptr<Renderer> r = create_renderer(&w);
    EXPECT_FALSE(r->has_gpu());
    auto root = make_scene();
    // Rendering has to run without a GPU; only reading the frame back has nothing to give.
    r->render(root.get(), w.size());
    EXPECT_TRUE(r->read_frame().empty());
    EXPECT_FALSE(r->save_screenshot("render_frames/never.png"));
}

TEST(NullRenderer, culls_by_frustum_visibility_and_camera_layers) {
    auto root = make_scene({0, 0, 0});
    auto mat = flat_material({1, 1, 1, 1});
    // Only this box may be drawn at first. The others each fail one test: behind the camera, past
    // the far plane, outside the side planes, marked invisible, or on a layer the camera does not
    // show.
    add_box(root.get(), {0, 0, -5}, {1, 1, 1}, mat, "Ahead");
    add_box(root.get(), {0, 0, 5}, {1, 1, 1}, mat, "Behind");
    add_box(root.get(), {0, 0, -1000}, {1, 1, 1}, mat, "BeyondFar");
    add_box(root.get(), {40, 0, -5}, {1, 1, 1}, mat, "FarRight");
    auto* margin = add_box(root.get(), {4.3f, 0, -5}, {0.2f, 0.2f, 0.2f}, mat, "JustOutside");
    auto* hidden = add_box(root.get(), {0, 1, -5}, {1, 1, 1}, mat, "Hidden");
    hidden->visible = false;
    auto* other_layer = add_box(root.get(), {0, -1, -5}, {1, 1, 1}, mat, "OtherLayer");
    // Bit 5 shares nothing with the camera's mask of 1, so the box is skipped although it lies in
    // view.
    other_layer->layers = 1u << 5;
    dynamic_cast<Camera3D*>(root->find_child("Camera"))->cull_mask = 1u;
    NullRenderer r;
    r.render(root.get(), {320, 240});
    // Reads the last packet afresh on each call, so the same lambda serves after the second
    // render. Draw items are told apart by their mesh pointer.
    auto names = [&] {
        std::vector<const Mesh*> drawn;
        for (const DrawItem& d : r.last_packet().opaque) drawn.push_back(d.mesh.get());
        return drawn;
    };
    ASSERT_EQ(names().size(), 1u);
    EXPECT_EQ(names()[0], dynamic_cast<MeshInstance3D*>(root->find_child("Ahead"))->mesh.get());
    // A cull margin widens the bounds: the small box just outside the view now counts.
    margin->extra_cull_margin = 1.0f;
    r.render(root.get(), {320, 240});
    EXPECT_EQ(names().size(), 2u);
    EXPECT_EQ(r.stats().draw_calls, 2);
    // Two boxes of 12 triangles.
    EXPECT_EQ(r.stats().primitives, 24);
}

TEST(NullRenderer, orders_transparent_back_to_front_and_counts_instances) {
    auto root = make_scene({0, 0, 0});
    auto glass = flat_material({1, 1, 1, 0.5f});
    // Added as near, far, middle, so neither tree order nor its reverse is sorted by depth and the
    // renderer has to sort.
    add_box(root.get(), {0, 0, -3}, {1, 1, 1}, glass, "Near");
    add_box(root.get(), {0, 0, -9}, {1, 1, 1}, glass, "Far");
    add_box(root.get(), {0, 0, -6}, {1, 1, 1}, glass, "Middle");
    auto mm = std::make_shared<MultiMesh>();
    mm->mesh = PrimitiveMeshes::make(PrimitiveMeshes::box({1, 1, 1}));
    mm->set_instance_count(50);
    for (int i = 0; i < 50; ++i) mm->set_instance_transform(i, glm::mat4(1.0f));
    auto* many = root->make_child<MultiMeshInstance3D>("Many");
    many->multimesh = mm;
    many->position = {0, 0, -20};
    NullRenderer r;
    r.render(root.get(), {320, 240});
    const auto& t = r.last_packet().transparent;
    ASSERT_EQ(t.size(), 3u);
    // The farthest comes first, because a blended surface must be drawn over what lies behind it.
    EXPECT_GT(t[0].view_depth, t[1].view_depth);
    EXPECT_GT(t[1].view_depth, t[2].view_depth);
    // 36 triangles for the glass boxes and 600 for the instances: a multimesh counts its mesh once
    // per instance.
    EXPECT_EQ(r.stats().primitives, 3 * 12 + 50 * 12);
}

TEST(NullRenderer, light_budget_keeps_directional_then_nearest_lights_and_masks_them) {
    auto root = make_scene({0, 0, 0});
    auto* sun = root->make_child<DirectionalLight3D>("Sun");
    // The sun lights bit 1 only, which the box lacks until its layers are changed below.
    sun->cull_mask = 1u << 1;
    for (int i = 0; i < 6; ++i) {
        auto* l = root->make_child<OmniLight3D>("Lamp");
        // The lamps stand at z -2, -6, -10 and so on to -22. With a budget of 3 the sun takes one
        // place and the lamps at -2 and -6 the others.
        l->position = {0, 0, -2.0f - 4.0f * float(i)};
        l->range = 2.5f;
    }
    auto* box = add_box(root.get(), {0, 0, -2}, {1, 1, 1}, flat_material({1, 1, 1, 1}));
    NullRenderer r;
    r.settings.max_lights = 3;
    r.render(root.get(), {320, 240});
    const FramePacket& fp = r.last_packet();
    ASSERT_EQ(fp.lights.size(), 3u);
    EXPECT_EQ(fp.lights[0].kind, FrameLight::Kind::Directional);
    EXPECT_FLOAT_EQ(float(fp.lights[1].position.z), -2.0f);
    EXPECT_FLOAT_EQ(float(fp.lights[2].position.z), -6.0f);
    ASSERT_EQ(fp.opaque.size(), 1u);
    // The sun misses layer 1; the lamp at -2 reaches the box, the one at -6 does not.
    EXPECT_EQ(fp.opaque[0].light_mask, 0b010u);
    // Bit n of light_mask stands for entry n of the packet's lights. Now the sun, entry 0, matches
    // the box and joins the lamp in entry 1. The lamp in entry 2 reaches only from -6 to -3.5, so
    // its bit stays clear.
    box->layers = 0b11;
    r.render(root.get(), {320, 240});
    EXPECT_EQ(r.last_packet().opaque[0].light_mask, 0b011u);
}

TEST(NullRenderer, canvas_items_sort_by_layer_then_z_then_tree_order) {
    auto root = std::make_unique<Node>("Root");
    // Top is created before Bottom, so tree order alone would give the wrong result.
    auto* top = root->make_child<CanvasLayer>("Top", 5);
    auto* bottom = root->make_child<CanvasLayer>("Bottom", -1);
    auto* a = top->make_child<CanvasItem>("A");
    auto* b = top->make_child<CanvasItem>("B");
    auto* c = bottom->make_child<CanvasItem>("C");
    auto* hidden = top->make_child<CanvasItem>("Hidden");
    auto* child = a->make_child<CanvasItem>("AChild");
    // The hidden item gets a rectangle too, so its absence from the packet comes from its visible
    // flag and not from having nothing to draw.
    for (CanvasItem* i : {a, b, c, hidden, child}) i->draw_rect({{0, 0}, {1, 1}}, {1, 1, 1, 1});
    // Without this A would come before B, as it does in the tree.
    a->z_index = 2;
    a->position = {10, 20};
    child->position = {1, 1};
    hidden->visible = false;
    NullRenderer r;
    r.render(root.get(), {320, 240});
    const auto& cv = r.last_packet().canvas;
    ASSERT_EQ(cv.size(), 4u);
    // The packet points at the item's own command list instead of copying it, so the scene must
    // outlive any use of the packet.
    EXPECT_EQ(cv[0].commands, &c->commands());
    EXPECT_EQ(cv[1].commands, &b->commands());
    EXPECT_EQ(cv[2].commands, &a->commands());
    EXPECT_EQ(cv[3].commands, &child->commands());  // inherits z 2, after its parent
    // The parent's position is added to the child's: 10 + 1 and 20 + 1.
    EXPECT_EQ(cv[3].offset, glm::vec2(11, 21));
}

TEST(NullRenderer, particles_are_culled_by_their_visibility_box) {
    auto root = make_scene({0, 0, 0});
    auto* rain = root->make_child<CpuParticles3D>("Rain");
    rain->draw_mesh = PrimitiveMeshes::make(PrimitiveMeshes::box({0.1f, 0.1f, 0.1f}));
    rain->amount = 10;
    rain->one_shot = true;
    rain->position = {0, 0, -10};
    // render takes no time step, so the system is advanced by hand to have drops to show.
    rain->step(0.01);
    NullRenderer r;
    r.render(root.get(), {320, 240});
    // Ten drops arrive as a single draw item.
    EXPECT_EQ(r.last_packet().opaque.size(), 1u);
    // The drops are still ahead, but the box says the system lies behind the camera.
    rain->visibility_aabb = Aabb{{-1, -1, 20}, {1, 1, 22}, true};
    // Even shifted by the node's -10, the box spans z 10 to 12, behind a camera that looks along
    // -Z.
    r.render(root.get(), {320, 240});
    EXPECT_TRUE(r.last_packet().opaque.empty());
}

// Shadow casters are kept to what can shade the view within the shadow
// reach: a caster beside or behind the camera whose shadow falls away from
// the view is dropped; one out of view whose shadow the light throws into it
// is kept.
TEST(NullRenderer, shadow_casters_are_those_whose_shadow_can_reach_the_view) {
    // The arguments are columns, and a light shines along its basis's -Z. The third column here is
    // +Y, so the light points along -Y.
    const glm::mat3 down(glm::vec3(1, 0, 0), glm::vec3(0, 0, -1), glm::vec3(0, 1, 0));  // shines along -Y
    const glm::mat3 ahead(1.0f);                                                       // shines along -Z, as the camera looks
    // The outcome depends on where the shadow goes, not on the caster alone. A box 40 above the
    // view is unseen, yet light falling along -Y carries its shadow down into it. The box at z 30
    // is dropped under that sun but kept when the light runs along -Z, since its shadow then
    // passes the camera and enters the view.
    struct Case {
        const char* name;
        glm::mat3 light;
        glm::vec3 at;
        bool kept;
    } cases[] = {
        {"in view, sun overhead", down, {0, 0, -20}, true},
        {"behind the camera, sun overhead", down, {0, 0, 30}, false},
        {"far beside the view, sun overhead", down, {60, 0, -5}, false},
        {"above the view, its shadow falls into it", down, {0, 40, -20}, true},
        {"beyond the shadow reach", down, {0, 0, -150}, false},
        {"behind the camera, the light throws its shadow ahead", ahead, {0, 0, 30}, true},
    };
    for (const Case& c : cases) {
        // A fresh scene for each case, so no caster or sun is left over from the one before.
        auto root = make_scene({0, 0, 0});
        auto* sun = root->make_child<DirectionalLight3D>("Sun");
        sun->basis = c.light;
        sun->shadow_enabled = true;
        sun->shadow_max_distance = 100.0f;
        auto* box = add_box(root.get(), c.at, {1, 1, 1}, flat_material({1, 1, 1, 1}), "Caster");
        NullRenderer r;
        r.render(root.get(), {320, 240});
        bool cast = false;
        // Casters are looked up in their own list, because a box out of view never reaches the
        // opaque one.
        for (const DrawItem& d : r.last_packet().shadow_casters) cast = cast || d.mesh == box->mesh;
        EXPECT_EQ(cast, c.kept) << c.name;
    }
}

// The small-things rule, as the game's renderer settings give it: a small
// thing far off is culled from view and shadow alike; near, or large, it stays.
TEST(NullRenderer, small_things_far_off_are_culled_by_distance) {
    // Size is weighed against distance: 1 at 60 and 8 at 200 are about 0.017 and 0.04 and stay,
    // while 1 at 200 is 0.005 and goes. The test sets no limit itself, so these cases depend on
    // the renderer's default settings.
    struct Case {
        const char* name;
        glm::vec3 at;
        float size;
        bool drawn;
    } cases[] = {
        {"small, near", {0, 0, -60}, 1.0f, true},
        {"small, beyond the range", {0, 0, -200}, 1.0f, false},
        {"large, as far", {0, 0, -200}, 8.0f, true},
    };
    for (const Case& c : cases) {
        auto root = make_scene({0, 0, 0});
        auto* sun = root->make_child<DirectionalLight3D>("Sun");
        sun->shadow_enabled = true;
        // The reach lies well past 200, so it cannot be what drops the small box. The large box
        // drawn at the same distance rules out the far plane too.
        sun->shadow_max_distance = 400.0f;
        add_box(root.get(), c.at, glm::vec3(c.size), flat_material({1, 1, 1, 1}), "Thing");
        NullRenderer r;
        r.render(root.get(), {320, 240});
        EXPECT_EQ(r.last_packet().opaque.size(), c.drawn ? 1u : 0u) << c.name;
        EXPECT_EQ(r.last_packet().shadow_casters.size(), c.drawn ? 1u : 0u) << c.name;
    }
}

TEST(NullRenderer, a_joined_mesh_culls_its_parts_one_by_one_and_draws_the_rest_as_one) {
    auto root = make_scene({0, 0, 0}, 0.05f, 500.0f);
    auto* sun = root->make_child<DirectionalLight3D>("Sun");
    // Almost straight down: a shadow moves 0.1 along -Z per unit it falls, so the box at z 40
    // would need a fall of 400 to bring its shadow level with the camera.
    sun->look_at({0, -1, -0.1f});
    sun->shadow_enabled = true;
    // Chosen between the near box at 5 and the far one at 300, so the far box is drawn but casts
    // nothing.
    sun->shadow_max_distance = 100.0f;
    // Ahead; behind; far ahead, in view but beyond the shadow's reach.
    auto* mi = root->make_child<MeshInstance3D>("Joined");
    mi->mesh = joined_boxes({{0, 0, -5}, {0, 0, 40}, {0, 0, -300}}, flat_material({1, 1, 1, 1}));
    NullRenderer r;
    r.render(root.get(), {320, 240});
    ASSERT_EQ(r.last_packet().opaque.size(), 1u);
    // Bit n stands for part n in the order given to joined_boxes, so the boxes at -5 and -300 are
    // bits 0 and 2.
    EXPECT_EQ(r.last_packet().opaque[0].part_mask, 0b101u) << "the box behind is culled";
    // draw_calls includes the shadow draws, so they are taken off to leave the view's own.
    EXPECT_EQ(r.stats().draw_calls - r.stats().shadow_draws, 1) << "the parts in view are one draw";
    // Two boxes in view at 12 triangles each; the 12 drawn for the shadow are not in this count.
    EXPECT_EQ(r.stats().primitives, 24);
    ASSERT_EQ(r.last_packet().shadow_casters.size(), 1u);
    EXPECT_EQ(r.last_packet().shadow_casters[0].part_mask, 0b001u) << "only the near box shades the view";
    EXPECT_EQ(drawn_primitives(r.last_packet().shadow_casters[0]), 12);
    EXPECT_FALSE(mi->mesh->surface(0).arrays.vertices.empty()) << "a mesh that is not GPU-only keeps its arrays";
    mi->mesh->set_gpu_only(true);
    r.render(root.get(), {320, 240});
    EXPECT_TRUE(mi->mesh->surface(0).arrays.vertices.empty()) << "headless, a GPU-only mesh keeps no arrays either";
    // Culling to the same two parts still works with the vertices gone, so part bounds and counts
    // must not be worked out from the arrays at draw time.
    EXPECT_EQ(r.stats().primitives, 24) << "its counts stay";
    // Turned away from all three: nothing is drawn at all.
    mi->mesh = joined_boxes({{0, 0, 40}, {0, 0, 60}}, flat_material({1, 1, 1, 1}));
    // With shadows off draw_calls holds view draws alone and can be expected to reach 0.
    sun->shadow_enabled = false;
    r.render(root.get(), {320, 240});
    // A mesh with no part in view gets no draw item at all, rather than one with an empty mask.
    EXPECT_TRUE(r.last_packet().opaque.empty());
    EXPECT_EQ(r.stats().draw_calls, 0);
}

TEST(Mesh, takes_parts_only_inside_its_indices_and_up_to_the_cap) {
    auto mesh = joined_boxes({{0, 0, 0}}, nullptr);
    // 36 for one box: 12 triangles of three indices.
    const uint32_t n = uint32_t(mesh->surface(0).arrays.indices.size());
    struct Case {
        const char* what;
        std::vector<MeshPart> parts;
        bool ok;
    };
    // A part gives its first index and its index count, and the two together must stay within n.
    // With n at 36, a run of 39 from 0 and a run of 3 from 36 both end at 39. In the last case
    // each part is valid by itself, so only their number can cause the refusal.
    const Case cases[] = {
        {"the whole run", {{0, n, {}}}, true},
        {"past the end", {{0, n + 3, {}}}, false},
        {"starts past the end", {{n, 3, {}}}, false},
        {"over the cap", std::vector<MeshPart>(size_t(MAX_MESH_PARTS) + 1, MeshPart{0, 3, {}}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(mesh->set_surface_parts(0, c.parts), c.ok);
    }
    // The mesh has surface 0 only, so even an empty list is refused for surface 1.
    EXPECT_FALSE(mesh->set_surface_parts(1, {}));
    // Neither accepted nor refused parts change what the surface holds: still one box.
    EXPECT_EQ(mesh->primitive_count(), 12);
}
