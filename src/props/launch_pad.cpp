/*
 * Builds a launch pad's markings and lamps once, and rebuilds the rocket and its label whenever
 * the shown state changes. build makes the fixed parts, then the rocket's holder and the label,
 * and ends in show_stage, which empties the holder and refills it through _stage_parts and the
 * Shapes helper. tick compares the stage and occupation with _shown and _occupied and calls
 * show_stage only when one differs. Before build there is no holder, and show_stage merely records
 * the stage.
 */
#include "props/launch_pad.h"

#include <cmath>
#include <memory>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/render/font.h"
#include "engine/render/label_3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"
#include "items/ship_stages.h"

namespace {

// One font for every label of the kind, read once.
std::shared_ptr<engine::Font> label_font() {
    static const std::shared_ptr<engine::Font> font = engine::Font::shared_default();
    return font;
}

constexpr double PI = std::numbers::pi;
const glm::vec3 GREY{0.45f, 0.47f, 0.52f}, DARK{0.2f, 0.21f, 0.24f}, RED{0.8f, 0.24f, 0.2f},
    WHITE{0.86f, 0.87f, 0.9f}, WINDOW{0.25f, 0.4f, 0.55f};

std::shared_ptr<engine::StandardMaterial> solid_mat(const glm::vec3& c, bool cylinder) {
    auto m = std::make_shared<engine::StandardMaterial>();
    m->albedo_color = glm::vec4(c, 1.0f);
    m->roughness = cylinder ? 0.55f : 0.6f;
    m->metallic = cylinder ? 0.2f : 0.0f;
    return m;
}

// One material serves the ghost shapes of every pad, so a change to it shows on all of them;
// solid_mat makes a new one at each call.
std::shared_ptr<engine::StandardMaterial> ghost_mat() {
    static const auto m = [] {
        auto g = std::make_shared<engine::StandardMaterial>();
        g->albedo_color = {0.45f, 0.75f, 1.0f, 0.18f};
        g->state.transparency = engine::Transparency::AlphaBlend;
        g->state.unshaded = true;
        g->state.depth_write = false;
        g->state.receive_shadows = false;
        return g;
    }();
    return m;
}

// Turns local +Z toward (sin a, 0, cos a), the same convention as the positions below, so at 90
// degrees +Z points along +X.
glm::mat3 turn_y(double a) { return glm::mat3(glm::rotate(glm::mat4(1.0f), float(a), glm::vec3(0, 1, 0))); }

// Adds shapes under holder. count refers to the pad's own _solid or _ghost, so adding a shape both
// numbers its name and raises the total. With ghost set, the colour passed in is ignored and no
// shadow is cast.
struct Shapes {
    engine::Node3D& holder;
    bool ghost;
    int& count;

    void add(engine::SurfaceArrays a, const glm::vec3& c, bool cylinder, const glm::vec3& at,
             const glm::mat3& turn = glm::mat3(1.0f)) {
        auto* mi = holder.make_child<engine::MeshInstance3D>("Shape" + std::to_string(count++));
        mi->mesh = engine::PrimitiveMeshes::make(std::move(a), ghost ? ghost_mat() : solid_mat(c, cylinder));
        mi->position = at;
        mi->basis = turn;
        mi->cast_shadow = !ghost;
    }
    void cyl(double top, double bottom, double h, double y, const glm::vec3& c) {
        add(engine::PrimitiveMeshes::cylinder(float(top), float(bottom), float(h), 16, 1), c, true,
            {0.0f, float(y), 0.0f});
    }
    void box(const glm::vec3& size, const glm::vec3& c, const glm::vec3& at, const glm::mat3& turn = glm::mat3(1.0f)) {
        add(engine::PrimitiveMeshes::box(size), c, false, at, turn);
    }
};

}  // namespace

// A negative stage reads as the first one, and the number shown starts at 1: st 0 of four stages
// gives 1/4. The ready test uses stages().size() here but STAGE_COUNT in label_colour and
// show_stage, so the two must agree for text and colour to change together.
std::string LaunchPad::label_text(int st) {
    const auto stages = ShipStages::stages();
    if (st >= int(stages.size())) return TEXT_READY;
    if (st < 0) st = 0;
    return engine::strf(TEXT_STAGE, st + 1, int(stages.size()), std::string(stages[size_t(st)].name).c_str());
}

glm::vec4 LaunchPad::label_colour(int st) {
    return st >= ShipStages::STAGE_COUNT ? glm::vec4(0.5f, 1.0f, 0.55f, 1.0f) : glm::vec4(0.85f, 0.92f, 1.0f, 1.0f);
}

// Measured from the pad's origin, since the label hangs beside the rocket's holder and not in it:
// st 1 gives 0.3 + 5.0 = 5.3. A stage outside 0..4 takes the nearest entry.
double LaunchPad::label_height(int st) {
    static constexpr double H[] = {2.4, 5.0, 7.6, 11.6, 12.2};
    return PAD_TOP + H[st < 0 ? 0 : st > 4 ? 4 : st];
}

void LaunchPad::build(engine::Node3D& visual, int st) {
    auto yellow = std::make_shared<engine::StandardMaterial>();
    yellow->albedo_color = {0.95f, 0.75f, 0.12f, 1.0f};
    yellow->roughness = 0.7f;
    auto* marks = visual.make_child<engine::Node3D>("Markings");
    for (int k = 0; k < 16; ++k) {
        const double a = 2.0 * PI * k / 16.0;
        auto* mi = marks->make_child<engine::MeshInstance3D>("Ring" + std::to_string(k));
        mi->mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::box({0.62f, 0.02f, 0.16f}), yellow);
        // A box 0.02 thick centred at 0.31 rests its underside at 0.30, which is PAD_TOP.
        mi->position = glm::vec3(float(1.9 * std::sin(a)), 0.31f, float(1.9 * std::cos(a)));
        mi->basis = turn_y(a + PI / 2.0);
    }
    auto glow = std::make_shared<engine::StandardMaterial>();
    glow->albedo_color = {1.0f, 0.3f, 0.1f, 1.0f};
    glow->emission = {1.0f, 0.3f, 0.1f};
    glow->emission_energy = 2.5f;
    for (int k = 0; k < 4; ++k) {
        const double b = 2.0 * PI * k / 4.0 + PI / 4.0;
        auto* ray = marks->make_child<engine::MeshInstance3D>("Ray" + std::to_string(k));
        ray->mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::box({0.14f, 0.02f, 1.4f}), yellow);
        // The rays lie on the diagonals, 45 degrees off the axes, as do the rocket's fins. Each is
        // 1.4 long and centred at 2.9, so it runs from 2.2 to 3.6 from the centre.
        ray->position = glm::vec3(float(2.9 * std::sin(b)), 0.31f, float(2.9 * std::cos(b)));
        ray->basis = turn_y(b);
        auto* lamp = marks->make_child<engine::MeshInstance3D>("Lamp" + std::to_string(k));
        lamp->mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::sphere(0.09f, 0.18f, 12, 6), glow);
        lamp->position = glm::vec3(float(2.75 * std::sin(b)), 0.39f, float(2.75 * std::cos(b)));
        lamp->cast_shadow = false;
    }
    _rocket = visual.make_child<engine::Node3D>("Rocket");
    _rocket->position = glm::vec3(0.0f, float(PAD_TOP), 0.0f);
    _label = visual.make_child<engine::Label3D>("Label");
    _label->font_size = 48.0f;
    _label->pixel_size = 0.006f;
    _label->outline_size = 8.0f;
    _label->font = label_font();
    _label->billboard = engine::BillboardMode::Enabled;
    _label->position = glm::vec3(0.0f, 3.0f, 0.0f);
    show_stage(st);
}

// Heights are centres above the holder, and the hull sections must meet: stage 1 is 3.2 tall at
// 2.6, so it spans 1.0 to 4.2, where the hull of stage 2 begins. Changing one height means moving
// the sections above it and checking the table in label_height. _rocket must be set, which
// show_stage makes sure of.
void LaunchPad::_stage_parts(int k, bool ghost) {
    int& count = ghost ? _ghost : _solid;
    Shapes s{*_rocket, ghost, count};
    switch (k) {
        case 0:
            s.cyl(1.7, 1.3, 1.0, 0.5, GREY);
            for (double deg : {45.0, 135.0, 225.0, 315.0}) {
                const double a = deg * PI / 180.0;
                const glm::vec3 out(float(std::sin(a)), 0.0f, float(std::cos(a)));
                s.box({0.2f, 1.0f, 0.2f}, DARK, out * 2.0f + glm::vec3(0, 0.6f, 0), turn_y(a));
                s.box({0.16f, 2.6f, 1.3f}, RED, out * 2.15f + glm::vec3(0, 1.4f, 0), turn_y(a));
            }
            break;
        case 1:
            s.cyl(1.7, 1.7, 3.2, 2.6, WHITE);
            break;
        case 2:
            s.cyl(1.74, 1.74, 0.2, 4.2, RED);
            s.cyl(1.7, 1.7, 2.6, 5.5, WHITE);
            // With a depth of 0.1 at 1.66 the pane reaches 1.71, just past the hull's radius of
            // 1.7; further in, the hull would hide it.
            s.box({1.2f, 1.1f, 0.1f}, WINDOW, {0.0f, 5.65f, 1.66f});
            s.cyl(1.74, 1.74, 0.2, 6.8, RED);
            break;
        case 3:
            s.cyl(1.7, 1.7, 1.6, 7.6, WHITE);
            s.cyl(0.05, 1.7, 2.4, 9.6, RED);
            break;
        default:
            break;
    }
}

void LaunchPad::show_stage(int st) {
    // Recorded before the early returns, so that tick does not see the same stage as a change
    // again while the pad is occupied.
    _shown = st;
    if (!_rocket) return;
    for (engine::Node* c : _rocket->children()) c->queue_free();
    _solid = _ghost = 0;
    if (_occupied) {
        if (_label) _label->visible = false;
        return;
    }
    for (int k = 0; k < st && k < ShipStages::STAGE_COUNT; ++k) _stage_parts(k, false);
    // At STAGE_COUNT or beyond, every stage is solid and no ghost is left to draw.
    if (st < ShipStages::STAGE_COUNT) _stage_parts(st, true);
    if (_label) {
        _label->visible = true;
        _label->text = label_text(st);
        _label->modulate = label_colour(st);
        _label->position.y = float(label_height(st));
    }
}

bool LaunchPad::tick(double dt, int stage, bool has_ship) {
    _next_check -= dt;
    if (_next_check > 0.0) return false;
    _next_check = CHECK_EVERY;
    if (stage == _shown && has_ship == _occupied) return false;
    // Set before show_stage, which reads it to decide whether to draw. When a ship leaves, this
    // change alone brings the rocket and label back, even if the stage is the same.
    _occupied = has_ship;
    show_stage(stage);
    return true;
}
