#pragma once
// A chicken's body as data: coloured boxes hung on a small tree of pivots
// (body, tail, neck, head, two wings, two legs), one plan each for hen,
// rooster and chick, and the procedural pose computed from the clip, the
// bird's own clock and its speed. Drawing turns the boxes into one mesh per
// pivot; the simulation only needs the pivots' current offsets.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

struct ModelBox {
    glm::dvec3 centre{0.0};
    glm::dvec3 size{0.0};
    glm::dvec3 colour{0.0};
};

struct ModelPart {
    std::string name;
    int parent = -1;  // index into the parts, -1 for the model root
    glm::dvec3 base_pos{0.0};
    glm::dvec3 base_rot{0.0};
    glm::dvec3 pos{0.0};
    glm::dvec3 rot{0.0};
    std::vector<ModelBox> boxes;
};

enum class ChickenKind { HEN, ROOSTER, CHICK };

struct CapsuleFit {
    double radius = 0.0;
    double height = 0.0;
    double centre = 0.0;  // height of the capsule's centre above the origin
};

class ChickenModel {
public:
    static constexpr double SIZE = 1.4;

    // Frees any previous plan and builds the one of this kind.
    void build(ChickenKind kind, int coat, int64_t mob_seed);
    bool built() const { return !_parts.empty(); }
    ChickenKind kind() const { return _kind; }
    double scale() const { return _kind == ChickenKind::ROOSTER ? 1.18 * SIZE : SIZE; }
    const std::vector<ModelPart>& parts() const { return _parts; }
    const ModelPart* part(std::string_view name) const;
    int box_count() const;

    // One animation step of the clip; see the pose table in chicken_model.cpp.
    void pose(std::string_view clip, double t, double speed_now, double delta, int64_t mob_seed);
    double death_k() const { return _death_k; }
    double phase() const { return _phase; }
    // The worm in the beak shows while the bird eats one.
    bool worm_visible = false;

    static CapsuleFit capsule_for(ChickenKind kind);
    static glm::dvec3 darken(const glm::dvec3& c, double a) { return c * (1.0 - a); }
    static glm::dvec3 lighten(const glm::dvec3& c, double a) { return c + (glm::dvec3(1.0) - c) * a; }

private:
    int _add(std::string name, int parent, const glm::dvec3& pivot, std::vector<ModelBox> boxes = {});
    void _hen(int coat, int64_t mob_seed);
    void _rooster(int coat);
    void _chick();
    void _adult_head(int neck, const glm::dvec3& pivot, const glm::dvec3& colour, bool big_comb);
    void _legs(const glm::dvec3& pivot, double len, bool spurs);
    static void _speckles(std::vector<ModelBox>& out, int n, const glm::dvec3& half, const glm::dvec3& centre,
                          const glm::dvec3& colour, int64_t mob_seed);
    ModelPart* _find(std::string_view name);

    ChickenKind _kind = ChickenKind::HEN;
    std::vector<ModelPart> _parts;
    double _phase = 0.0;
    double _death_k = 0.0;
};
