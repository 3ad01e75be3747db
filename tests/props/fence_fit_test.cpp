/*
 * Checks how fence posts, gates and conduit cells shape themselves to their neighbours and to the
 * warped block grid. The first tests call the fitting functions directly with keys and axes. The
 * later ones place real props in a scene, run frames until the deferred fits have happened, and
 * then read the arms, neighbour lists, collision boxes and mesh. A test that reads before settling
 * sees the shape from before the fit.
 */
#include "props/fence_fit.h"

#include "engine/render/mesh_instance_3d.h"

#include "world/item_ids.h"
#include "props/prop_fixture.h"

TEST(FenceFit, arms_of_a_post_from_its_neighbour_keys) {
    struct Case {
        const char* name;
        std::vector<std::string> keys;
        std::vector<std::string> walls;
        std::string want;
    };
    // The wanted string lists arms in the fixed order +x, -x, +z, -z whatever order the keys come
    // in, as the cross row shows. A single arm is completed to a straight piece, so "+z" alone
    // gives "+z,-z", and no arm at all falls back to "+x,-x". A wall to the side counts as an arm,
    // while a wall in front does not.
    const Case cases[] = {
        {"lone post", {}, {}, "+x,-x"},
        {"end of a run along z", {"+z"}, {}, "+z,-z"},
        {"end of a run along x", {"-x"}, {}, "+x,-x"},
        {"corner", {"+x", "+z"}, {}, "+x,+z"},
        {"T", {"+x", "-x", "-z"}, {}, "+x,-x,-z"},
        {"cross", {"-z", "+z", "-x", "+x"}, {}, "+x,-x,+z,-z"},
        {"wall along x joins", {"+z"}, {"-x"}, "-x,+z"},
        {"wall in front gets no arm", {}, {"+z"}, "+x,-x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FenceFit::arms(c.keys, c.walls), c.want);
    }
}

TEST(FenceFit, arm_key_takes_the_larger_component) {
    EXPECT_EQ(FenceFit::arm_key({0.9, 0, 0.1}), "+x");
    EXPECT_EQ(FenceFit::arm_key({-0.5, 0, 0.5}), "-x");  // tie goes to x
    EXPECT_EQ(FenceFit::arm_key({0.1, 0, -0.8}), "-z");
}

TEST(FenceFit, the_cell_width_is_the_warped_edge_along_the_props_x) {
    const BlockCell c = PropScene::cell_at();
    const auto axes = Geom::grid_axes(c.face, c.i + 0.5, c.j + 0.5);
    const FenceCellFit along_i = FenceFit::cell_fit(c.face, c.i, c.j, c.y, axes[0]);
    const FenceCellFit along_j = FenceFit::cell_fit(c.face, c.i, c.j, c.y, axes[1]);
    EXPECT_TRUE(along_i.along_i);
    EXPECT_FALSE(along_j.along_i);
    // The same edge of one cell is the width for a prop whose x runs along i and the depth for one
    // whose x runs along j, so the two fits must agree.
    EXPECT_NEAR(along_i.width, along_j.depth, 1e-12);
    EXPECT_GT(along_i.width, 0.5);
    EXPECT_LT(along_i.width, 1.5);
}

namespace {

struct FenceRun : PropScene {
    PlacedProp* fence(int di, int dj, int dy = 0) { return make(ItemIds::FENCE, cell_at(di, dj, dy)); }
    // Fits are deferred, so neighbours show their new arms only after frames have run.
    void settle() {
        for (int n = 0; n < 3; ++n) frame();
    }
    static int arm_boxes(const PlacedProp* p) {
        int n = 0;
        // rfind with position 0 is a prefix test, so the post's own box is left out of the count.
        for (const auto& b : p->body().boxes()) n += b.name.rfind("ArmCol", 0) == 0;
        return n;
    }
};

}  // namespace

TEST(FenceRuns, posts_join_their_neighbours_on_one_face_within_one_layer) {
    FenceRun s;
    PlacedProp* mid = s.fence(0, 0);
    PlacedProp* east = s.fence(1, 0, 1);   // one layer up: joins
    PlacedProp* west = s.fence(-1, 0, -1);  // one layer down: joins
    PlacedProp* far = s.fence(0, 1, 2);    // two layers up: no join
    s.settle();
    EXPECT_EQ(mid->fence_near().size(), 2u);
    EXPECT_EQ(FenceFit::split(mid->fence().arm_set()).size(), 2u);
    EXPECT_EQ(FenceRun::arm_boxes(mid), 2);
    EXPECT_TRUE(far->fence_near().empty());
    // This is the length of the text "+x,-x" in characters, not a number of arms.
    EXPECT_EQ(far->fence().arm_set().size(), 5u);  // a lone straight piece
    EXPECT_DOUBLE_EQ(mid->body().boxes().front().size.x, 0.18);  // the post stays

    // T and cross.
    PlacedProp* south = s.fence(0, -1);
    s.settle();
    EXPECT_EQ(FenceFit::split(mid->fence().arm_set()).size(), 3u);
    PlacedProp* north = s.fence(0, 1);
    s.settle();
    EXPECT_EQ(FenceFit::split(mid->fence().arm_set()).size(), 4u);
    EXPECT_EQ(FenceRun::arm_boxes(mid), 4);

    // Taking out the middle leaves the others as ends with straight pieces.
    mid->queue_free();
    s.settle();
    for (PlacedProp* p : {east, west, south, north}) {
        // North stands in the same column as far, two layers below it, and its neighbour list is
        // deliberately left open here.
        EXPECT_TRUE(p->fence_near().empty() || p == north);
        EXPECT_EQ(FenceFit::split(p->fence().arm_set()).size(), 2u);
    }
}

TEST(FenceRuns, cells_on_different_faces_never_join) {
    FenceRun s;
    PlacedProp* a = s.make(ItemIds::FENCE, {0, 4351, 100, 64});
    PlacedProp* b = s.make(ItemIds::FENCE, {2, 0, 100, 64});
    s.settle();
    EXPECT_TRUE(a->fence_near().empty());
    EXPECT_TRUE(b->fence_near().empty());
}

TEST(FenceRuns, an_open_gate_refitted_is_open_at_its_new_width) {
    FenceRun s;
    PlacedProp* gate = s.make(ItemIds::GATE);
    // Opened before the first fit, so the fit itself has to rebuild the box in the open pose
    // instead of resetting it to closed.
    gate->set_door(true);
    s.settle();
    EXPECT_TRUE(gate->open);
    EXPECT_NEAR(gate->body().boxes().front().size.x, gate->fence().cell_width(), 1e-12);
    // The hinge sits half a width from the centre, so a quarter turn carries the box centre to
    // half a width along -z: a width of 1.0 gives -0.5.
    EXPECT_NEAR(gate->body().boxes().front().centre.z, -gate->fence().cell_width() / 2, 1e-12);
}

TEST(FenceRuns, a_fence_freed_before_its_deferred_fit_is_skipped) {
    FenceRun s;
    PlacedProp* a = s.fence(0, 0);
    PlacedProp* b = s.fence(1, 0);
    b->queue_free();  // gone before the fit that its cell asked for
    s.settle();
    EXPECT_TRUE(a->fence_near().empty());
    EXPECT_EQ(a->fence().arm_set(), "+x,-x");
}

TEST(ConduitCell, the_box_matches_the_warped_cell_with_every_face_wound_outward) {
    FenceRun s;
    // Near a face edge, where the cells lean most.
    PlacedProp* c = s.make(ItemIds::CONDUIT, {4, 2, 3, 70});
    s.settle();
    auto* mi = dynamic_cast<engine::MeshInstance3D*>(c->look().mesh());
    ASSERT_NE(mi, nullptr);
    ASSERT_EQ(mi->mesh->surface_count(), 1);
    const engine::SurfaceArrays& a = mi->mesh->surface(0).arrays;
    // Six faces of two triangles, three vertices each, with no sharing between triangles.
    ASSERT_EQ(a.vertices.size(), 36u);
    glm::dvec3 centre(0.0);
    for (const glm::vec3& v : a.vertices) centre += glm::dvec3(v) / 36.0;
    for (size_t t = 0; t < 36; t += 3) {
        const glm::dvec3 p0(a.vertices[t]), p1(a.vertices[t + 1]), p2(a.vertices[t + 2]);
        const glm::dvec3 n = glm::cross(p1 - p0, p2 - p0);
        // The cross product gives the triangle's normal from its winding. A positive dot with the
        // direction from the box's middle to the triangle means it faces outward; swapping two
        // vertices would flip the sign.
        EXPECT_GT(glm::dot(n, (p0 + p1 + p2) / 3.0 - centre), 0.0) << t;
    }
    // Its corners are the cell's, carried into the prop's frame.
    const std::vector<glm::dvec3> corners = FenceFit::cell_corners(c->cell.face, c->cell.i, c->cell.j, c->cell.y);
    // Vertices are relative to the mesh node, so the node's offset is added before the prop's turn
    // and position carry the point into the world.
    const glm::dvec3 world0 = c->position + c->basis * (glm::dvec3(a.vertices[0]) + glm::dvec3(mi->position));
    double nearest = 1e9;
    for (const glm::dvec3& k : corners) nearest = std::min(nearest, glm::length(k - world0));
    EXPECT_LT(nearest, 1e-3);
}

TEST(FenceRuns, a_gate_swings_its_hinge_over_a_quarter_second) {
    FenceRun s;
    PlacedProp* gate = s.make(ItemIds::GATE);
    s.settle();
    gate->set_door(true);
    s.frame(0.1);
    // The z part of the hinge's x axis is the sine of the swing: 0 when closed, 1 in size after a
    // quarter turn. The sign depends on the swing's direction, which is not checked here.
    const float half = std::abs(gate->look().hinge()->basis[0][2]);
    EXPECT_GT(half, 0.1f);
    EXPECT_LT(half, 0.95f);
    // Another half second, well past the end of the swing, must leave it resting at the full turn.
    for (int n = 0; n < 10; ++n) s.frame(0.05);
    EXPECT_NEAR(std::abs(gate->look().hinge()->basis[0][2]), 1.0f, 1e-5);
}
