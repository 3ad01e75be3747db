#pragma once
// The launch pad's machinery: the 6 × 6 m slab's markings and warning lamps,
// the rocket held on it (the built stages solid, the next one as a pale
// ghost), the floating progress label, and the half-second check that
// redraws it when the loaded parts or a standing ship change.
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {
class Label3D;
class Node3D;
}  // namespace engine

class LaunchPad {
public:
    static constexpr double PAD_TOP = 0.3;        // the rocket's base above the pad's origin
    static constexpr double PAD_SHIP_NEAR = 4.0;  // a standing ship this near occupies the pad
    static constexpr double PAD_BLOCK_NEAR = 3.0; // a ship this near refuses a launch
    static constexpr double CHECK_EVERY = 0.5;
    static constexpr const char* TEXT_READY = "Ракета собрана\nударь по площадке - на старт";
    static constexpr const char* TEXT_STAGE = "Этап %d/%d: %s";
    static constexpr const char* TEXT_OCCUPIED = "На площадке уже стоит ракета";
    static constexpr const char* TEXT_LAUNCHED = "Ракета на старте. Подойди и нажми E, чтобы сесть";

    static std::string label_text(int st);
    static glm::vec4 label_colour(int st);
    static double label_height(int st);

    // Builds the markings, the lamps, the holder "Rocket" and the label
    // under `visual`, then shows `st`.
    void build(engine::Node3D& visual, int st);
    // Frees the rocket's shapes and builds stages 0..st-1 solid and stage st
    // as a ghost; an occupied pad shows neither rocket nor label.
    void show_stage(int st);
    // The per-frame tick: every 0.5 s (the first at once) compares the stage
    // and the occupation with what is shown; true when it redrew.
    bool tick(double dt, int stage, bool has_ship);

    int shown_stage() const { return _shown; }
    bool occupied() const { return _occupied; }
    engine::Node3D* rocket() const { return _rocket; }
    engine::Label3D* label() const { return _label; }
    // Shapes under the holder, solid and ghost.
    int solid_count() const { return _solid; }
    int ghost_count() const { return _ghost; }

private:
    void _stage_parts(int k, bool ghost);
    engine::Node3D* _rocket = nullptr;
    engine::Label3D* _label = nullptr;
    int _shown = -1;
    bool _occupied = false;
    double _next_check = 0.0;
    int _solid = 0;
    int _ghost = 0;
};
