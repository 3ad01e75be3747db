#pragma once
// A cold wreck: a broken, partly burnt hull of plain boxes with scorch plates
// around it, blocking movement with one large box. No fire, no loot, nothing
// over time. Whoever places one sets its position and then turns it upright.
#include "engine/physics/physics_types.h"
#include "engine/render/node_3d.h"

class World;

class WreckProp final : public engine::Node3D {
public:
    static constexpr glm::dvec3 COLLIDER{7.0, 3.0, 4.0};
    static constexpr double COLLIDER_LIFT = 1.5;

    WreckProp() : engine::Node3D("WreckProp") {}
    ~WreckProp() override;

    World* world = nullptr;  // where its collider lives (none: no collider)
    glm::dvec3 place{0.0};

    // x = east, y = up, z = north: the mirror image of the note's frame.
    void align_to_surface();
    int piece_count() const { return _pieces; }

protected:
    void _enter_tree() override;
    void _exit_tree() override;

private:
    void _remove_body();
    engine::BodyId _body = engine::NO_BODY;
    int _pieces = 0;
    bool _built = false;
};
