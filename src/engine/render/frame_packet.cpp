/*
 * Flattens the scene tree into the lists a backend draws. One recursive walk composes transforms
 * and canvas state and drops each node into a bucket by type. collect_frame() then sorts the
 * canvas, picks a camera, fills the light budget and expands the visual instances into one draw
 * item per surface. The order matters: culling reads the camera, shadow tests read the directional
 * light that won the map, and light masks index the finished light list. Without a camera the
 * packet still carries the canvas, the environment and the node count.
 */
#include "engine/render/frame_packet.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/render/camera_3d.h"
#include "engine/render/color_space.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/light_3d.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/multi_mesh_instance_3d.h"

namespace engine {

namespace {

// Filled by walk() in tree order, which later choices rely on (first camera, first environment,
// canvas ties). The node pointers are borrowed, so the tree must stay unchanged until the draw
// items have been built from them.
struct Collected {
    struct Instance {
        VisualInstance3D* node;
        glm::dmat4 world;
    };
    struct Light {
        Light3D* node;
        glm::dmat4 world;
    };
    std::vector<Instance> instances;
    std::vector<Light> lights;
    std::vector<std::pair<Camera3D*, glm::dmat4>> cameras;
    std::shared_ptr<const Environment> environment;
    std::vector<CanvasDraw> canvas;
    int64_t visited = 0;
};

// What a canvas item inherits from its ancestors. It is passed down by value, so a change made for
// one branch never leaks into its siblings.
struct CanvasState {
    int layer = 0;
    int z = 0;
    glm::vec2 offset{0};
    glm::vec4 modulate{1};
    bool clip = false;
    Rect2 clip_rect;
};

// Rectangles that don't overlap give an empty one instead of a negative size: spans 0 to 10 and 20
// to 30 give lo 20 and hi 10, and the size is clamped from -10 to 0.
Rect2 intersect(const Rect2& a, const Rect2& b) {
    const glm::vec2 lo = glm::max(a.position, b.position);
    const glm::vec2 hi = glm::min(a.position + a.size, b.position + b.size);
    return {lo, glm::max(hi - lo, glm::vec2(0))};
}

// Visits parents before children, with the parent's transform and canvas state already applied. A
// node that is neither 3D nor canvas passes both on unchanged, so plain grouping nodes don't break
// the chain.
void walk(Node* n, const glm::dmat4& parent_world, CanvasState cs, Collected& out) {
    // Counted before the visibility tests, so a hidden node adds one to the total but its
    // descendants add nothing.
    ++out.visited;
    glm::dmat4 world = parent_world;
    if (auto* n3 = dynamic_cast<Node3D*>(n)) {
        if (!n3->visible) return;
        world = parent_world * glm::dmat4(n3->local_matrix());
        if (auto* cam = dynamic_cast<Camera3D*>(n)) out.cameras.emplace_back(cam, world);
        else if (auto* light = dynamic_cast<Light3D*>(n)) out.lights.push_back({light, world});
        else if (auto* vi = dynamic_cast<VisualInstance3D*>(n)) out.instances.push_back({vi, world});
    } else if (auto* env = dynamic_cast<WorldEnvironment*>(n)) {
        // The first node in tree order that really holds an environment wins; one with an empty
        // slot doesn't block a later one.
        if (!out.environment && env->environment) out.environment = env->environment;
    } else if (auto* layer = dynamic_cast<CanvasLayer*>(n)) {
        if (!layer->visible) return;
        // A canvas layer starts afresh: offset, tint, z and clipping from the items above it don't
        // reach its children.
        cs = CanvasState{};
        cs.layer = layer->layer;
    } else if (auto* item = dynamic_cast<CanvasItem*>(n)) {
        if (!item->visible) return;
        cs.offset += item->position;
        // Under a parent at z 2, an index of 3 gives 5 when relative and 3 when absolute.
        cs.z = item->z_relative ? cs.z + item->z_index : item->z_index;
        cs.modulate *= item->modulate;
        if (item->clip_children) {
            // The offset already includes this item's own position, so the clip rectangle is local
            // to the item. It is set before the draw is recorded and therefore also clips the
            // item's own commands. Nested clips can only shrink the area.
            const Rect2 r{cs.offset + item->clip_rect.position, item->clip_rect.size};
            cs.clip_rect = cs.clip ? intersect(cs.clip_rect, r) : r;
            cs.clip = true;
        }
        // An item without commands records no draw, but its offset, tint and clip still apply to
        // its children.
        if (!item->commands().empty()) {
            CanvasDraw d;
            d.layer = cs.layer;
            d.z = cs.z;
            d.order = int(out.canvas.size());
            d.offset = cs.offset;
            d.modulate = cs.modulate;
            d.clip = cs.clip;
            d.clip_rect = cs.clip_rect;
            d.material = item->material;
            d.commands = &item->commands();
            out.canvas.push_back(d);
        }
    }
    for (int i = 0; i < n->child_count(); ++i) walk(n->child(i), world, cs, out);
}

// Bounding sphere against the view frustum, in camera space (-Z forward).
bool sphere_in_view(const glm::dvec3& c, double r, double tan_half_y, double aspect, double near_m, double far_m) {
    // Depth is -z. The sphere's farthest point is held against the near plane and its nearest
    // point against the far plane, so a sphere straddling either one is kept.
    if (-c.z + r < near_m || -c.z - r > far_m) return false;
    const double ty = tan_half_y, tx = tan_half_y * aspect;
    // Side planes through the origin with normals (+-1, 0, tx) normalised etc.
    const double nx = 1.0 / std::sqrt(1.0 + tx * tx), nzx = tx * nx;
    const double ny = 1.0 / std::sqrt(1.0 + ty * ty), nzy = ty * ny;
    // With unit normals the left side is the distance outside the plane. For tx = 1 the point (3,
    // 0, -1) gives 2.12 - 0.71 = 1.41, so a sphere of radius 1 there is culled and one of radius 2
    // is kept. Near a corner of the frustum a sphere just outside may still pass, which costs a
    // draw but loses nothing visible.
    if (c.x * nx + c.z * nzx > r) return false;
    if (-c.x * nx + c.z * nzx > r) return false;
    if (c.y * ny + c.z * nzy > r) return false;
    if (-c.y * ny + c.z * nzy > r) return false;
    return true;
}

// Whether a caster's shadow can fall into the view: its bounding sphere swept
// along the light (far enough to cross the whole shadow reach) against the
// view's side planes and the reach's far plane, in camera space. A caster is
// dropped only when the whole swept sphere lies outside one plane; the near
// plane is left out, since a caster behind the camera may shade what lies
// just in front of it.
bool shadow_reaches_view(const glm::dvec3& c, double r, const glm::dvec3& light_dir, double sweep, double tan_half_y,
                         double aspect, double reach) {
    const double ty = tan_half_y, tx = tan_half_y * aspect;
    const double nx = 1.0 / std::sqrt(1.0 + tx * tx), nzx = tx * nx;
    const double ny = 1.0 / std::sqrt(1.0 + ty * ty), nzy = ty * ny;
    // Outward normals: a point p is outside when dot(n, p) + d > 0.
    const struct {
        // Unit length, so that the dot product can be compared with the radius directly.
        glm::dvec3 n;
        double d;
    } planes[] = {{{nx, 0, nzx}, 0}, {{-nx, 0, nzx}, 0}, {{0, ny, nzy}, 0}, {{0, -ny, nzy}, 0}, {{0, 0, -1}, -reach}};
    // Distance to a plane changes linearly along the sweep, so testing the two ends covers
    // everything between them. The light direction must be of unit length for the sweep to be in
    // metres.
    const glm::dvec3 e = c + light_dir * sweep;
    for (const auto& pl : planes)
        if (glm::dot(pl.n, c) + pl.d > r && glm::dot(pl.n, e) + pl.d > r) return false;
    return true;
}

}  // namespace

// A missing mesh or a surface index out of range counts as nothing drawn.
int64_t drawn_primitives(const DrawItem& item) {
    if (!item.mesh) return 0;
    if (item.surface < 0 || item.surface >= item.mesh->surface_count()) return 0;
    const MeshSurface& s = item.mesh->surface(item.surface);
    int64_t n = s.primitives;
    // The part mask is ignored for instanced draws, which count the whole surface for each
    // instance.
    if (!item.multimesh && !s.parts.empty()) {
        int64_t indices = 0;
        for (size_t k = 0; k < s.parts.size(); ++k)
            if (item.part_mask & (1u << k)) indices += s.parts[k].index_count;
        // Two selected parts of 12 and 6 indices make 18 / 3 = 6 triangles, or 9 lines.
        n = s.arrays.primitive == PrimitiveKind::Lines ? indices / 2 : indices / 3;
    }
    return item.multimesh ? n * item.multimesh->visible_instance_count() : n;
}

// A null root returns a packet holding just the window size.
FramePacket collect_frame(Node* root, glm::ivec2 window_size, const CollectOptions& options) {
    FramePacket fp;
    fp.window_size = window_size;
    if (!root) return fp;
    Collected c;
    walk(root, glm::dmat4(1.0), CanvasState{}, c);
    fp.nodes_visited = c.visited;
    fp.environment = c.environment;

    // The sort must be stable: items with equal layer and z keep their tree order, so later ones
    // paint over earlier ones.
    std::stable_sort(c.canvas.begin(), c.canvas.end(), [](const CanvasDraw& a, const CanvasDraw& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        return a.z < b.z;
    });
    fp.canvas = std::move(c.canvas);

    // The camera: the current one, else the first in tree order.
    const std::pair<Camera3D*, glm::dmat4>* cam = nullptr;
    for (const auto& entry : c.cameras)
        if (entry.first->is_current()) {
            cam = &entry;
            break;
        }
    if (!cam && !c.cameras.empty()) cam = &c.cameras.front();
    // Leaves camera.valid false and the 3D lists empty; the canvas is already in place, so a
    // purely 2D scene still draws.
    if (!cam) return fp;
    FrameCamera& fc = fp.camera;
    fc.valid = true;
    fc.position = glm::dvec3(cam->second[3]);
    // Normalising the axes strips any scale inherited from parent nodes. The transpose below
    // serves as the inverse because of this.
    fc.rotation = glm::dmat3(glm::normalize(glm::dvec3(cam->second[0])), glm::normalize(glm::dvec3(cam->second[1])),
                             glm::normalize(glm::dvec3(cam->second[2])));
    fc.fov_y_degrees = cam->first->fov_y_degrees;
    // Keeps the depth range usable whatever the node says: near 0 and far 0 become 0.0001 and
    // 0.0002.
    fc.near_m = std::max(cam->first->near_m, 1e-4f);
    fc.far_m = std::max(cam->first->far_m, fc.near_m * 2.0f);
    fc.cull_mask = cam->first->cull_mask;
    const glm::dmat3 to_cam = glm::transpose(fc.rotation);

    // Lights: directional first, then the nearest omni and spot lights, up to
    // the budget.
    std::vector<FrameLight> dirs, points;
    // A light that is none of the three kinds below ends up in neither list and is dropped.
    for (const auto& l : c.lights) {
        FrameLight fl;
        fl.position = glm::dvec3(l.world[3]);
        const glm::dvec3 z(l.world[2]);
        // A light shines along its local -Z. An axis scaled to zero can't be normalised, so it
        // falls back to world -Z.
        fl.direction = glm::length(z) > 0 ? glm::vec3(-glm::normalize(z)) : glm::vec3(0, 0, -1);
        fl.color = ColorSpace::srgb_to_linear(l.node->color);
        fl.energy = l.node->energy;
        fl.shadow = l.node->shadow_enabled;
        fl.cull_mask = l.node->cull_mask;
        if (auto* d = dynamic_cast<DirectionalLight3D*>(l.node)) {
            fl.kind = FrameLight::Kind::Directional;
            fl.shadow_max_distance = d->shadow_max_distance;
            fl.shadow_bias = d->shadow_bias;
            fl.shadow_normal_bias = d->shadow_normal_bias;
            dirs.push_back(fl);
        } else if (auto* o = dynamic_cast<OmniLight3D*>(l.node)) {
            fl.kind = FrameLight::Kind::Omni;
            fl.range = o->range;
            fl.attenuation = o->attenuation;
            fl.shadow = false;
            points.push_back(fl);
        } else if (auto* s = dynamic_cast<SpotLight3D*>(l.node)) {
            fl.kind = FrameLight::Kind::Spot;
            fl.range = s->range;
            fl.attenuation = s->attenuation;
            // The clamp keeps the cosine strictly between 0 and 1; an angle of 45 degrees gives
            // 0.707.
            fl.spot_cos = float(std::cos(glm::radians(double(std::clamp(s->spot_angle_degrees, 0.1f, 89.9f)))));
            fl.spot_attenuation = s->spot_attenuation;
            fl.shadow = false;
            points.push_back(fl);
        }
    }
    // Point lights whose sphere lies out of reach are dropped before the budget.
    std::sort(points.begin(), points.end(), [&](const FrameLight& a, const FrameLight& b) {
        // Ordered by the distance to the edge of the light's sphere, not to its centre: a light 50
        // m away with range 45 (5 m) goes before one 10 m away with range 2 (8 m).
        return glm::length(a.position - fc.position) - a.range < glm::length(b.position - fc.position) - b.range;
    });
    // Directional lights spend the budget first, in tree order. With a budget of 16 and two of
    // them, 14 places remain for the others. A negative setting counts as 0.
    const int budget = std::max(0, options.max_lights);
    for (const FrameLight& l : dirs)
        if (int(fp.lights.size()) < budget) fp.lights.push_back(l);
    for (const FrameLight& l : points)
        if (int(fp.lights.size()) < budget && glm::length(l.position - fc.position) - l.range < fc.far_m)
            fp.lights.push_back(l);
    // Only the first shadowed directional light gets the shadow map.
    bool shadow_taken = false;
    double shadow_distance = 0;
    glm::dvec3 light_in_cam(0.0, 0.0, -1.0);  // where the shadowing light shines, in camera space
    // Runs after the budget is spent, so a light that was left out can't claim the map. Every
    // light but the winner has its shadow flag cleared.
    for (FrameLight& l : fp.lights) {
        if (l.kind == FrameLight::Kind::Directional && l.shadow && !shadow_taken) {
            shadow_taken = true;
            shadow_distance = l.shadow_max_distance;
            light_in_cam = to_cam * glm::dvec3(l.direction);
        } else {
            l.shadow = false;
        }
    }

    // A window of zero height falls back to a square aspect instead of dividing by zero.
    const double aspect = window_size.y > 0 ? double(window_size.x) / double(window_size.y) : 1.0;
    const double tan_half = std::tan(glm::radians(double(fc.fov_y_degrees)) * 0.5);
    // Culls one surface and files it. A surface can be both seen and casting, in which case it is
    // stored twice with different part masks. The light masks read fp.lights, so that list must be
    // final before the first call. Culled instances are counted per surface.
    auto emit = [&](VisualInstance3D* node, const glm::dmat4& world, std::shared_ptr<const Mesh> mesh,
                    std::shared_ptr<const MultiMesh> mm, int surface, std::shared_ptr<const Material> mat,
                    const Aabb& local) {
        const Aabb grown = local.grown(node->extra_cull_margin);
        const glm::dvec3 lc(grown.centre());
        glm::dvec3 centre = glm::dvec3(world * glm::dvec4(lc, 1.0));
        const double sx = glm::length(glm::dvec3(world[0])), sy = glm::length(glm::dvec3(world[1])),
                     sz = glm::length(glm::dvec3(world[2]));
        // Scaling by the largest axis keeps the sphere around the box under uneven scale: radius 2
        // under scale (1, 3, 1) becomes 6.
        const double radius = double(grown.radius()) * std::max({sx, sy, sz});
        const glm::dvec3 in_cam = to_cam * (centre - fc.position);
        // Measured to the near edge of the sphere: with a range of 60, an item of radius 0.4 goes
        // once its centre is beyond 60.4 m.
        if (radius <= options.small_radius && glm::length(in_cam) - radius > options.small_range) {
            ++fp.instances_culled;
            return;
        }
        // The camera's cull mask governs the view only. A caster on a layer the camera doesn't see
        // can still throw a shadow.
        const bool layer_seen = (node->layers & fc.cull_mask) != 0;
        const bool in_view = layer_seen && grown.valid &&
                             sphere_in_view(in_cam, radius, tan_half, aspect, fc.near_m, fc.far_m);
        // Casters are kept to those whose shadow can reach the shaded part
        // of the view: within the reach around the camera, and swept along
        // the light, touching the view's frustum cut at the reach.
        const double scale = std::max({sx, sy, sz});
        // Two points within the reach of the camera are at most twice the reach apart, hence the
        // sweep of 200 m for a reach of 100.
        const auto casts_into_view = [&](const glm::dvec3& at, const glm::dvec3& at_in_cam, double r) {
            return glm::length(at - fc.position) - r < shadow_distance &&
                   shadow_reaches_view(at_in_cam, r, light_in_cam, 2.0 * shadow_distance, tan_half, aspect,
                                       shadow_distance);
        };
        bool shadows = shadow_taken && node->cast_shadow && grown.valid && casts_into_view(centre, in_cam, radius);
        bool seen = in_view;
        // A surface joined from pieces: each piece is culled on its own, so a
        // joined draw costs no more triangles than its pieces drawn apart.
        uint32_t view_parts = ~0u, shadow_parts = ~0u;
        // Null for instanced draws, which therefore keep full masks and are culled as a whole.
        const std::vector<MeshPart>* parts = mesh && !mm ? &mesh->surface(surface).parts : nullptr;
        if (parts && !parts->empty() && (seen || shadows)) {
            view_parts = shadow_parts = 0;
            for (size_t k = 0; k < parts->size(); ++k) {
                const Aabb pb = (*parts)[k].aabb.grown(node->extra_cull_margin);
                // A piece without valid bounds gets no bit and is left out of both draws.
                if (!pb.valid) continue;
                const glm::dvec3 pc = glm::dvec3(world * glm::dvec4(glm::dvec3(pb.centre()), 1.0));
                const double pr = double(pb.radius()) * scale;
                const glm::dvec3 pc_cam = to_cam * (pc - fc.position);
                if (seen && sphere_in_view(pc_cam, pr, tan_half, aspect, fc.near_m, fc.far_m)) view_parts |= 1u << k;
                if (shadows && casts_into_view(pc, pc_cam, pr)) shadow_parts |= 1u << k;
            }
            // The whole sphere may touch the view while no single piece does; such a surface is
            // dropped here.
            seen = view_parts != 0;
            shadows = shadow_parts != 0;
        }
        if (!seen && !shadows) {
            ++fp.instances_culled;
            return;
        }
        DrawItem d;
        d.mesh = std::move(mesh);
        d.multimesh = std::move(mm);
        d.surface = surface;
        d.material = std::move(mat);
        d.world = world;
        d.layers = node->layers;
        d.cast_shadow = node->cast_shadow;
        d.in_view = seen;
        // Depth along the view axis, taken from the bounds' centre. The surfaces of one node share
        // the same bounds and so the same depth.
        d.view_depth = -in_cam.z;
        d.centre = centre;
        d.radius = radius;
        // The mask has 32 bits, so lights from index 32 on are never marked.
        for (size_t i = 0; i < fp.lights.size() && i < 32; ++i) {
            const FrameLight& l = fp.lights[i];
            if ((l.cull_mask & node->layers) == 0) continue;
            // The two spheres must overlap; directional lights have no position that matters and
            // skip the test.
            if (l.kind != FrameLight::Kind::Directional && glm::length(l.position - centre) > double(l.range) + radius)
                continue;
            d.light_mask |= 1u << i;
        }
        // The caster is copied before the view's mask replaces its own, and before the item is
        // moved away below.
        if (shadows && d.cast_shadow) {
            d.part_mask = shadow_parts;
            fp.shadow_casters.push_back(d);
        }
        if (!seen) return;
        d.part_mask = view_parts;
        if (d.material && d.material->is_transparent()) fp.transparent.push_back(std::move(d));
        else fp.opaque.push_back(std::move(d));
    };

    for (const auto& inst : c.instances) {
        VisualInstance3D* node = inst.node;
        // Called before the mesh and bounds are read, so whatever it changes in them counts for
        // this frame.
        node->sync_for_draw();
        if (auto* mi = dynamic_cast<MeshInstance3D*>(node)) {
            if (!mi->mesh) continue;
            const std::shared_ptr<const Mesh> mesh = mi->mesh;
            // The node's bounds, not the surface's: sprites and labels widen
            // theirs for the turn a billboard makes.
            const Aabb bounds = node->local_aabb();
            for (int s = 0; s < mesh->surface_count(); ++s)
                emit(node, inst.world, mesh, nullptr, s, mi->active_material(s), bounds);
        } else if (auto* mmi = dynamic_cast<MultiMeshInstance3D*>(node)) {
            if (!mmi->multimesh || !mmi->multimesh->mesh || mmi->multimesh->visible_instance_count() == 0) continue;
            const std::shared_ptr<const MultiMesh> mm = mmi->multimesh;
            const std::shared_ptr<const Mesh> mesh = mm->mesh;
            const Aabb bounds = node->local_aabb();  // particles give their visibility box
            for (int s = 0; s < mesh->surface_count(); ++s) {
                // An override replaces the material of every surface.
                std::shared_ptr<const Material> mat = mmi->material_override ? mmi->material_override : mesh->surface_material(s);
                emit(node, inst.world, mesh, mm, s, std::move(mat), bounds);
            }
        }
    }
    // Near to far holds only within one material, which lets the depth test reject hidden pixels
    // early. The order between materials follows their addresses and can differ from run to run.
    std::sort(fp.opaque.begin(), fp.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material != b.material) return a.material < b.material;  // fewer state changes
        return a.view_depth < b.view_depth;
    });
    // Priority outranks depth, and no material counts as priority 0. Being stable, the sort keeps
    // surfaces of equal depth in the order they were emitted.
    std::stable_sort(fp.transparent.begin(), fp.transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        const int pa = a.material ? a.material->state.render_priority : 0;
        const int pb = b.material ? b.material->state.render_priority : 0;
        if (pa != pb) return pa < pb;
        return a.view_depth > b.view_depth;
    });
    return fp;
}

}  // namespace engine
