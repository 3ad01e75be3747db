/*
 * Keeps the placed foundations, walls and floors, each as a record in pieces with a scene node and
 * a physics box that are made and freed together. can_place holds the support rules, _pose turns a
 * grid slot into a position and axes, and place, upgrade and make_ghost all build from that pose,
 * so the preview matches the real piece. Cost and cupboard checks are separate calls: place
 * consults neither, so its caller has to.
 */
#include "structures/building.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/render/primitive_meshes.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "world/world.h"

namespace {

constexpr std::array<int, 4> ALL_PLANKS{Vox::PLANKS, Vox::BIRCH_PLANKS, Vox::ASPEN_PLANKS, Vox::SPRUCE_PLANKS};

struct TierLook {
    glm::vec3 colour;
    float roughness, metallic;
};
// Indexed by tier 0 to 2, as COSTS is; _build_node clamps the tier before it reads here.
constexpr TierLook LOOKS[3] = {
    {{0.62f, 0.46f, 0.26f}, 0.7f, 0.0f}, {{0.55f, 0.55f, 0.57f}, 0.7f, 0.35f}, {{0.62f, 0.64f, 0.68f}, 0.45f, 0.35f}};

int held(const Inventory& inv, int item) {
    const auto it = inv.find(ItemId(item));
    return it == inv.end() ? 0 : it->second;
}

// Takes the direction between two points one cell either side of the cell's middle, because grid
// lines bend over the planet and have no fixed axis.
glm::dvec3 grid_axis(int f, int i, int j, int y, bool along_j) {
    const glm::dvec3 a = along_j ? Geom::node_position(f, i + 0.5, j - 0.5, y) : Geom::node_position(f, i - 0.5, j + 0.5, y);
    const glm::dvec3 b = along_j ? Geom::node_position(f, i + 0.5, j + 1.5, y) : Geom::node_position(f, i + 1.5, j + 0.5, y);
    return glm::normalize(b - a);
}

}  // namespace

const std::array<Building::Cost, 3> Building::COSTS{{{Vox::PLANKS, 4}, {Vox::STONE_BRICK, 4}, {Vox::METAL_BLOCK, 2}}};

// Runs again after _exit_tree without harm, since the first pass leaves no pieces. world has to be
// alive or null here, as the bodies are removed through it.
Building::~Building() { clear_all(); }

void Building::_exit_tree() { clear_all(); }

bool Building::can_afford(const Inventory& inv, int tier) {
    if (tier < 0 || tier > 2) return false;
    const Cost& c = COSTS[size_t(tier)];
    int have = 0;
    // Any mix of the four plank kinds pays the plank price: two of one and two of another make the
    // 4.
    if (c.item == Vox::PLANKS)
        for (const int k : ALL_PLANKS) have += held(inv, k);
    else
        have = held(inv, c.item);
    return have >= c.count;
}

// Does not check the total first, so call can_afford before it: with too little, it takes what
// there is. Holding 3 PLANKS and 5 BIRCH_PLANKS, tier 0 uses up the 3, erases that entry and
// leaves 4 birch.
void Building::pay(Inventory& inv, int tier) {
    if (tier < 0 || tier > 2) return;
    const Cost& c = COSTS[size_t(tier)];
    int need = c.count;
    std::vector<int> kinds = c.item == Vox::PLANKS ? std::vector<int>(ALL_PLANKS.begin(), ALL_PLANKS.end())
                                                   : std::vector<int>{c.item};
    for (const int k : kinds) {
        if (need <= 0) break;
        auto it = inv.find(ItemId(k));
        if (it == inv.end()) continue;
        const int take = std::min(it->second, need);
        it->second -= take;
        need -= take;
        if (it->second <= 0) inv.erase(it);
    }
}

std::string Building::cost_text(int tier) {
    if (tier < 0 || tier > 2) return {};
    const Cost& c = COSTS[size_t(tier)];
    return engine::strf("%s x%d", std::string(Vox::name(c.item)).c_str(), c.count);
}

// The tier is not part of the key, so a piece keeps its key through an upgrade.
std::string Building::make_key(int kind, int f, int i, int j, int y, int edge) {
    return engine::strf("%d:%d:%d:%d:%d:%d", kind, f, i, j, y, edge);
}

glm::ivec2 Building::edge_offset(int edge) {
    switch (edge) {
        case 0: return {1, 0};
        case 1: return {-1, 0};
        case 2: return {0, 1};
        default: return {0, -1};
    }
}

void Building::add_cupboard(const glm::dvec3& pos, const std::string& owner_id) { cupboards.push_back({pos, owner_id}); }

bool Building::may_build_at(const glm::dvec3& pos, const std::string& owner_id) const {
    // One foreign cupboard in range is enough to refuse, even when the player's own stands nearer.
    // With none in range anyone may build.
    for (const Cupboard& c : cupboards)
        if (glm::distance(c.pos, pos) <= PRIVILEGE_RADIUS && c.owner != owner_id) return false;
    return true;
}

std::string Building::privilege_owner(const glm::dvec3& pos) const {
    std::string owner;
    double best = PRIVILEGE_RADIUS;
    bool found = false;
    for (const Cupboard& c : cupboards) {
        const double d = glm::distance(c.pos, pos);
        // The nearest cupboard wins, and at equal distance the one added later. The result is
        // empty when none is in range.
        if (d <= PRIVILEGE_RADIUS && (!found || d <= best)) {
            best = d;
            owner = c.owner;
            found = true;
        }
    }
    return owner;
}

bool Building::has_piece(int kind, int f, int i, int j, int y, int edge) const {
    return pieces.count(make_key(kind, f, i, j, y, edge)) > 0;
}

const Building::PieceRecord* Building::piece_at(int kind, int f, int i, int j, int y, int edge) const {
    const auto it = pieces.find(make_key(kind, f, i, j, y, edge));
    return it == pieces.end() ? nullptr : &it->second;
}

bool Building::can_place(int kind, int f, int i, int j, int y, int edge) const {
    if (kind != WALL) edge = -1;  // foundations and floors carry no edge
    if (!world || has_piece(kind, f, i, j, y, edge)) return false;
    switch (kind) {
        case FOUNDATION:
            return world->get_block_ijy(f, i, j, y) == Vox::AIR && world->get_block_ijy(f, i, j, y - 1) != Vox::AIR;
        case WALL:
            // A wall stands on a foundation or floor in its own cell at the same y.
            return edge >= 0 && edge <= 3 && (has_piece(FOUNDATION, f, i, j, y) || has_piece(FLOOR, f, i, j, y));
        case FLOOR:
            for (int e = 0; e < 4; ++e) {
                const glm::ivec2 o = edge_offset(e);
                // One wall a storey below on any side holds a floor. The wall on a shared side may
                // be recorded from either cell, so both are asked: for side 0 of (5, 5), that cell
                // with edge 0 and cell (6, 5) with the opposite edge.
                if (has_piece(WALL, f, i, j, y - WALL_HEIGHT, e) ||
                    has_piece(WALL, f, i + o.x, j + o.y, y - WALL_HEIGHT, _opposite(e)))
                    return true;
            }
            return false;
        default:
            return false;
    }
}

std::optional<Building::Pose> Building::_pose(int kind, int f, int i, int j, int y, int edge) {
    Pose p;
    glm::dvec3 width;
    switch (kind) {
        case FOUNDATION:
        case FLOOR:
            p.position = Geom::node_position(f, i + 0.5, j + 0.5, y);
            width = grid_axis(f, i, j, y, false);
            p.size = kind == FOUNDATION ? glm::dvec3(1.0, 0.2, 1.0) : glm::dvec3(1.0, 0.16, 1.0);
            // lift is half the piece's height, so the box rests on position instead of being
            // centred on it.
            p.lift = kind == FOUNDATION ? 0.1 : 0.08;
            break;
        case WALL: {
            const glm::ivec2 o = edge_offset(edge);
            p.position = Geom::node_position(f, i + 0.5 + 0.5 * o.x, j + 0.5 + 0.5 * o.y, y);
            // Edges 0 and 1 lie across i, so their walls run along j; the other two run along i.
            width = grid_axis(f, i, j, y, edge == 0 || edge == 1);
            p.size = glm::dvec3(1.0, 2.0, 0.16);
            p.lift = 1.0;
            break;
        }
        default:
            return std::nullopt;
    }
    const glm::dvec3 up = glm::normalize(p.position);
    // Removes the part of the width that points up, so the three axes are square to each other and
    // the basis is a pure rotation.
    const glm::dvec3 x = glm::normalize(width - up * glm::dot(width, up));
    p.basis = glm::dmat3(x, up, glm::cross(x, up));
    return p;
}

// The returned node is not yet in the scene and the caller owns it. kind indexes the names
// unchecked, so it must be one that _pose accepted.
std::unique_ptr<engine::Node3D> Building::_build_node(int kind, int tier, const Pose& pose) const {
    auto node = std::make_unique<engine::Node3D>(std::string(KIND_NAMES[size_t(kind)]));
    node->position = glm::vec3(pose.position);
    node->basis = glm::mat3(pose.basis);
    auto mat = std::make_shared<engine::StandardMaterial>();
    const TierLook& look = LOOKS[size_t(std::clamp(tier, 0, 2))];
    mat->albedo_color = glm::vec4(look.colour, 1.0f);
    mat->roughness = look.roughness;
    mat->metallic = look.metallic;
    auto* mesh = node->make_child<engine::MeshInstance3D>("Box");
    mesh->mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::box(glm::vec3(pose.size)), mat);
    mesh->position = glm::vec3(0.0f, float(pose.lift), 0.0f);
    return node;
}

engine::Node3D* Building::place(int kind, int tier, int f, int i, int j, int y, int edge) {
    if (kind != WALL) edge = -1;
    if (!can_place(kind, f, i, j, y, edge)) return nullptr;
    const std::optional<Pose> pose = _pose(kind, f, i, j, y, edge);
    if (!pose) return nullptr;
    // The scene owns the node from here on; the plain pointer serves as the key in _bodies and in
    // the record.
    auto* node = static_cast<engine::Node3D*>(add_child(_build_node(kind, tier, *pose)));
    engine::BoxBodyDesc desc;
    desc.placement.basis = pose->basis;
    // Raised along the up axis by the same lift as the mesh, so the collision box and the visible
    // one coincide.
    desc.placement.position = pose->position + pose->basis[1] * pose->lift;
    desc.half_extents = pose->size * 0.5;
    desc.user = static_cast<engine::Node*>(node);
    _bodies[node] = world->physics().add_box(desc);
    PieceRecord r{kind, tier, TIER_HP[size_t(std::clamp(tier, 0, 2))], node, f, i, j, y, edge};
    pieces[make_key(kind, f, i, j, y, edge)] = r;
    return node;
}

// The body goes first, because it is found by the node's pointer and refers to the node as its
// user. Clearing r.node makes a second call do nothing.
void Building::_free_piece(PieceRecord& r) {
    if (!r.node) return;
    if (auto it = _bodies.find(r.node); it != _bodies.end()) {
        if (world) world->physics().remove_body(it->second);
        _bodies.erase(it);
    }
    remove_child(r.node);  // freed here
    r.node = nullptr;
}

// True only when this hit destroyed the piece; an unknown key and a surviving piece both give
// false. Pieces resting on it are not touched.
bool Building::damage(const std::string& key, double amount) {
    auto it = pieces.find(key);
    if (it == pieces.end()) return false;
    it->second.hp -= amount;
    if (it->second.hp > 0.0) return false;
    _free_piece(it->second);
    pieces.erase(it);
    return true;
}

bool Building::upgrade(const std::string& key, int tier) {
    auto it = pieces.find(key);
    // Tiers only go up, so the same tier again is refused too.
    if (it == pieces.end() || tier <= it->second.tier || tier > 2) return false;
    PieceRecord& r = it->second;
    const std::optional<Pose> pose = _pose(r.kind, r.f, r.i, r.j, r.y, r.edge);
    if (!pose) return false;
    // Done after the pose is known, so a refusal leaves the old piece whole. The node is replaced,
    // and pointers to the old one end here.
    _free_piece(r);
    r.node = static_cast<engine::Node3D*>(add_child(_build_node(r.kind, tier, *pose)));
    if (world) {
        engine::BoxBodyDesc desc;
        desc.placement.basis = pose->basis;
        desc.placement.position = pose->position + pose->basis[1] * pose->lift;
        desc.half_extents = pose->size * 0.5;
        desc.user = static_cast<engine::Node*>(r.node);
        _bodies[r.node] = world->physics().add_box(desc);
    }
    r.tier = tier;
    // Sets the new tier's full strength, whatever damage the piece had taken.
    r.hp = TIER_HP[size_t(tier)];
    return true;
}

Building::Ghost Building::make_ghost(int kind, int tier, int f, int i, int j, int y, int edge, bool ok) const {
    Ghost g;
    const std::optional<Pose> pose = _pose(kind, f, i, j, y, edge);
    // An unknown kind gives a ghost without a mesh, so callers have to check for that.
    if (!pose) return g;
    std::unique_ptr<engine::Node3D> built = _build_node(kind, tier, *pose);
    auto* box = dynamic_cast<engine::MeshInstance3D*>(built->find_child("Box"));
    auto mat = std::make_shared<engine::StandardMaterial>();
    mat->state.unshaded = true;
    mat->state.transparency = engine::Transparency::AlphaBlend;
    mat->state.cull = engine::CullMode::Disabled;
    mat->albedo_color = ok ? glm::vec4(0.35f, 0.95f, 0.45f, 0.34f) : glm::vec4(0.95f, 0.3f, 0.25f, 0.3f);
    g.mesh = std::make_unique<engine::MeshInstance3D>("Ghost");
    g.mesh->mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::box(glm::vec3(pose->size)), mat);
    g.mesh->cast_shadow = false;
    (void)box;
    // The mesh is not added to the scene and has no body; the caller owns it and draws it at this
    // transform, which includes the lift.
    glm::dmat4 xf(pose->basis);
    xf[3] = glm::dvec4(pose->position + pose->basis[1] * pose->lift, 1.0);
    g.xf = xf;
    return g;
}

void Building::clear_all() {
    // _free_piece changes the records but not the map, so the loop stays valid; the entries go
    // afterwards.
    for (auto& [key, r] : pieces) _free_piece(r);
    pieces.clear();
    cupboards.clear();
}
