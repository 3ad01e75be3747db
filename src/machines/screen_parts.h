#pragma once
// The drawn parts of a station screen: the text label, the bar and its
// background, and three lights, laid out in the station's screen plane, and
// set from a ScreenView. Nothing of it casts a shadow.
#include <array>
#include <memory>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "machines/station_screen.h"

namespace engine {
class Label3D;
class MeshInstance3D;
class Node3D;
class StandardMaterial;
}  // namespace engine

struct ScreenLayout {
    const char* label_name;
    glm::vec3 origin;
    glm::mat3 plane;  // columns: right, up, normal
    float font_size, pixel_size;
    glm::vec3 text_at;  // in the plane
    float bar_w, bar_h, bar_y;
    float bar_depth, bg_depth;
    std::array<glm::vec3, 3> lights;  // in the parent's space
    float light_size;
    bool lights_flat;     // lying flat (the furnace)
    bool lights_in_plane; // turned into the screen plane (the cutter)

    static ScreenLayout furnace();
    static ScreenLayout stove();
    static ScreenLayout cutter();
    static ScreenLayout recycler();
};

class ScreenParts {
public:
    // Builds under `parent`; model lights (the recycler's "Led%d") may be
    // handed in instead of squares of its own.
    void build(engine::Node3D& parent, const ScreenLayout& layout,
               std::array<engine::MeshInstance3D*, 3> model_lights = {nullptr, nullptr, nullptr});
    void apply(const ScreenView& view);
    void set_bar(double fraction);
    bool built() const { return _label != nullptr; }
    engine::Label3D* label() const { return _label; }
    engine::MeshInstance3D* bar() const { return _bar; }

    static engine::MeshInstance3D* lamp_quad(engine::Node3D& parent, const char* name, const glm::vec3& at, float size);
    static void set_lamp(engine::MeshInstance3D* mi, const glm::vec3& colour);

private:
    ScreenLayout _layout{};
    engine::Label3D* _label = nullptr;
    engine::MeshInstance3D* _bar = nullptr;
    engine::MeshInstance3D* _bar_bg = nullptr;
    std::array<engine::MeshInstance3D*, 3> _lights{nullptr, nullptr, nullptr};
};
