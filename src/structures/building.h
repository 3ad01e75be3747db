#pragma once
// Building with whole pieces instead of blocks: foundations, walls and floors
// on the planet's block grid in three material tiers, each with its hit
// points and its price in blocks, and build-privilege cupboards that keep
// the ground around them for their owner. One node owns its pieces' nodes;
// it stands at the planet's origin without rotation or scale.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/physics_types.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/node_3d.h"
#include "items/contents.h"

class World;

class Building final : public engine::Node3D {
public:
    enum Kind { FOUNDATION = 0, WALL = 1, FLOOR = 2 };
    enum Tier { TIER_WOOD = 0, TIER_STONE = 1, TIER_METAL = 2 };
    static constexpr std::array<std::string_view, 3> KIND_NAMES{"фундамент", "стена", "пол"};
    static constexpr std::array<std::string_view, 3> TIER_NAMES{"дерево", "камень", "металл"};
    static constexpr std::array<double, 3> TIER_HP{120.0, 320.0, 850.0};
    struct Cost {
        int item, count;
    };
    static const std::array<Cost, 3> COSTS;
    static constexpr int WALL_HEIGHT = 2;
    static constexpr double PRIVILEGE_RADIUS = 24.0;

    struct PieceRecord {
        int kind = 0, tier = 0;
        double hp = 0.0;
        engine::Node3D* node = nullptr;
        int f = 0, i = 0, j = 0, y = 0, edge = -1;
    };
    struct Cupboard {
        glm::dvec3 pos;
        std::string owner;
    };
    struct Ghost {
        std::unique_ptr<engine::MeshInstance3D> mesh;
        glm::dmat4 xf{1.0};  // where the caller places it, in planet coordinates
    };

    Building() : engine::Node3D("Building") {}
    ~Building() override;

    World* world = nullptr;
    std::map<std::string, PieceRecord> pieces;
    std::vector<Cupboard> cupboards;

    static bool can_afford(const Inventory& inv, int tier);
    static void pay(Inventory& inv, int tier);
    static std::string cost_text(int tier);
    static bool can_afford_upgrade(const Inventory& inv, int tier) { return can_afford(inv, tier); }
    static std::string make_key(int kind, int f, int i, int j, int y, int edge = -1);
    static glm::ivec2 edge_offset(int edge);

    void add_cupboard(const glm::dvec3& pos, const std::string& owner_id);
    bool may_build_at(const glm::dvec3& pos, const std::string& owner_id) const;
    std::string privilege_owner(const glm::dvec3& pos) const;

    bool has_piece(int kind, int f, int i, int j, int y, int edge = -1) const;
    const PieceRecord* piece_at(int kind, int f, int i, int j, int y, int edge = -1) const;
    bool can_place(int kind, int f, int i, int j, int y, int edge = -1) const;
    engine::Node3D* place(int kind, int tier, int f, int i, int j, int y, int edge = -1);
    bool damage(const std::string& key, double amount);
    bool upgrade(const std::string& key, int tier);
    Ghost make_ghost(int kind, int tier, int f, int i, int j, int y, int edge, bool ok) const;
    void clear_all();

protected:
    void _exit_tree() override;

private:
    struct Pose {
        glm::dmat3 basis{1.0};
        glm::dvec3 position{0.0};
        glm::dvec3 size{0.0};
        double lift = 0.0;
    };
    static std::optional<Pose> _pose(int kind, int f, int i, int j, int y, int edge);
    std::unique_ptr<engine::Node3D> _build_node(int kind, int tier, const Pose& pose) const;
    void _free_piece(PieceRecord& r);
    static int _opposite(int edge) { return edge ^ 1; }
    std::map<const engine::Node3D*, engine::BodyId> _bodies;
};
