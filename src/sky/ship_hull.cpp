/*
 * Builds the ship's drawn parts as child nodes and records a collision box for each solid cabin
 * part. build goes in one pass through exterior, cabin, cockpit, readouts and camera, and returns
 * the boxes together with pointers to the nodes that change later. Builder::solid is the one place
 * that appends a box, so a part and its box start with the same centre, size and turn, while shape
 * and cyl only draw. The ramp alone is reshaped: build adds a placeholder, and apply_ramp fits it
 * there and can be called again with another fit.
 */
#include "sky/ship_hull.h"

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/camera_3d.h"
#include "engine/render/font.h"
#include "engine/render/label_3d.h"
#include "engine/render/light_3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"

namespace {

// One font for every label of the kind, read once.
std::shared_ptr<engine::Font> label_font() {
    static const std::shared_ptr<engine::Font> font = engine::Font::shared_default();
    return font;
}

using F = ShipFrame;
constexpr double PI = std::numbers::pi;

const glm::vec3 WHITE{0.86f, 0.87f, 0.9f}, RED{0.8f, 0.24f, 0.2f}, DARK{0.2f, 0.21f, 0.24f},
    GREY{0.45f, 0.47f, 0.52f}, DECK{0.36f, 0.38f, 0.42f}, WALL{0.78f, 0.8f, 0.84f}, SEAT{0.22f, 0.3f, 0.45f};

// A positive angle carries +z to (sin a, 0, cos a). Walls, door leaves and fins are placed by the
// same formula, so their local z points outward.
glm::dmat3 turn_y(double a) { return glm::dmat3(glm::rotate(glm::dmat4(1.0), a, glm::dvec3(0, 1, 0))); }
glm::dmat3 turn_x(double a) { return glm::dmat3(glm::rotate(glm::dmat4(1.0), a, glm::dvec3(1, 0, 0))); }

// One material per distinct look, shared by every part that uses it.
class Materials {
public:
    // The key compares exact floats, so parts share a material only when every argument is equal.
    // A later change to a returned material would show on all parts that share it; one that must
    // change alone needs its own.
    std::shared_ptr<engine::StandardMaterial> get(const glm::vec3& c, float rough, float metal = 0.0f,
                                                  float glow = 0.0f) {
        const auto key = std::make_tuple(c.r, c.g, c.b, rough, metal, glow);
        // A new key yields a null slot, and m refers to that slot, so assigning to it also fills
        // the cache.
        auto& m = _cache[key];
        if (!m) {
            m = std::make_shared<engine::StandardMaterial>();
            m->albedo_color = glm::vec4(c, 1.0f);
            m->roughness = rough;
            m->metallic = metal;
            if (glow > 0.0f) {
                m->emission = c;
                m->emission_energy = glow;
            }
        }
        return m;
    }

private:
    std::map<std::tuple<float, float, float, float, float, float>, std::shared_ptr<engine::StandardMaterial>> _cache;
};

// Draws only: what comes here directly, such as fins, ladder and buttons, gets no collision box.
engine::MeshInstance3D* shape(engine::Node3D& parent, const std::string& name, engine::SurfaceArrays arrays,
                              std::shared_ptr<engine::Material> mat, const glm::dvec3& at,
                              const glm::dmat3& turn = glm::dmat3(1.0)) {
    auto* mi = parent.make_child<engine::MeshInstance3D>(name);
    mi->mesh = engine::PrimitiveMeshes::make(std::move(arrays), std::move(mat));
    mi->position = glm::vec3(at);
    mi->basis = glm::mat3(turn);
    return mi;
}

engine::MeshInstance3D* cyl(engine::Node3D& parent, const std::string& name, double top, double bottom, double h,
                            double centre_y, std::shared_ptr<engine::Material> mat, int sides = 24) {
    return shape(parent, name, engine::PrimitiveMeshes::cylinder(float(top), float(bottom), float(h), sides, 1),
                 std::move(mat), {0.0, centre_y, 0.0});
}

struct Builder {
    ShipHullParts& p;
    Materials& mats;
    int n = 0;

    // A solid cabin part: drawn under `parent`, with its collision box.
    engine::MeshInstance3D* solid(engine::Node3D& parent, const glm::dvec3& centre, const glm::dvec3& size,
                                  std::shared_ptr<engine::Material> mat, const glm::dmat3& turn = glm::dmat3(1.0),
                                  bool door = false) {
        auto* mi = shape(parent, "Part" + std::to_string(n++), engine::PrimitiveMeshes::box(glm::vec3(size)),
                         std::move(mat), centre, turn);
        // The box repeats the node's local numbers, so they are ship coordinates only while the
        // parent sits untransformed at the ship's origin, as Interior and Door do here.
        InteriorBox b;
        b.centre = centre;
        b.size = size;
        b.turn = turn;
        b.door = door;
        p.boxes.push_back(b);
        return mi;
    }

    // Strips 0.3 wide across x, 0.12 thick, top at `top`; the hatch cut on request.
    void deck(double top, bool hatch, std::shared_ptr<engine::Material> mat) {
        // The 1e-9 keeps rounding in x0 from adding a sliver at the far edge. Starting at -1.55
        // this makes eleven strips, the last only 0.1 wide, centred at 1.5 with a half length of
        // 0.39.
        for (double x0 = -F::R_IN; x0 < F::R_IN - 1e-9; x0 += 0.3) {
            const double w = std::min(0.3, F::R_IN - x0);
            const double x = x0 + w / 2.0;
            const double h = std::sqrt(std::max(F::R_IN * F::R_IN - x * x, 0.0));
            if (h < 0.05) continue;
            double z0 = -h;
            // The strip's centre decides. Centres -0.5, -0.2, 0.1 and 0.4 are cut, which opens x
            // from -0.65 to 0.55 and so covers the area ShipFrame::over_hatch reports. Change the
            // two together.
            if (hatch && std::abs(x) < 0.55) z0 = -0.6;
            solid(*p.interior, {x, top - 0.06, (z0 + h) / 2.0}, {w, 0.12, h - z0}, mat);
        }
    }
};

}  // namespace

glm::dmat3 ShipHull::ramp_turn(const RampFit& fit) {
    // The outer (+z) end is the lower one.
    return turn_x(fit.angle);
}

// Rewrites the stored box first and copies it to the drawn mesh, so both agree. No collision body
// is touched here. For the default fit the top centre is (0, -0.02, 3.3); stepping back half the
// thickness along the turned y puts the box centre near (0, -0.061, 3.272).
void ShipHull::apply_ramp(ShipHullParts& parts, const RampFit& fit) {
    parts.ramp_fit = fit;
    // The fit is stored even when there is no ramp box to shape.
    if (parts.ramp_box < 0) return;
    InteriorBox& b = parts.boxes[size_t(parts.ramp_box)];
    b.turn = ramp_turn(fit);
    b.size = {F::RAMP_WIDTH, F::RAMP_THICK, fit.length};
    // The middle of the top face sits on the fitted point.
    b.centre = fit.top_centre - b.turn * glm::dvec3(0.0, F::RAMP_THICK / 2.0, 0.0);
    if (parts.ramp) {
        parts.ramp->mesh->set_surface_arrays(0, engine::PrimitiveMeshes::box(glm::vec3(b.size)));
        parts.ramp->position = glm::vec3(b.centre);
        parts.ramp->basis = glm::mat3(b.turn);
    }
}

ShipHullParts ShipHull::build(engine::Node3D& ship) {
    ShipHullParts p;
    Materials mats;
    Builder b{p, mats};
    p.hull = ship.make_child<engine::Node3D>("Hull");
    p.interior = ship.make_child<engine::Node3D>("Interior");
    engine::Node3D& hull = *p.hull;

    // Exterior.
    cyl(hull, "Skirt", F::R_OUT, 1.2, F::DECK1, F::DECK1 / 2.0, mats.get(GREY, 0.55f, 0.2f));
    cyl(hull, "Bell", 0.6, 1.0, 0.7, -0.05, mats.get(DARK, 0.4f, 0.6f), 16);
    // The exterior has no shell between DECK1 and CEIL: the cabin wall segments under Interior are
    // also what is seen from outside at that height.
    cyl(hull, "Upper", F::R_OUT, F::R_OUT, F::TOP - F::CEIL, (F::CEIL + F::TOP) / 2.0, mats.get(WHITE, 0.55f, 0.2f));
    cyl(hull, "Nose", 0.05, F::R_OUT, F::NOSE_H, F::TOP + F::NOSE_H / 2.0, mats.get(RED, 0.55f, 0.2f));
    cyl(hull, "BandDeck2", F::R_OUT + 0.04, F::R_OUT + 0.04, 0.2, F::DECK2, mats.get(RED, 0.55f, 0.2f));
    cyl(hull, "BandCeil", F::R_OUT + 0.04, F::R_OUT + 0.04, 0.2, F::CEIL, mats.get(RED, 0.55f, 0.2f));
    for (int k = 0; k < 4; ++k) {
        // The diagonals keep fins, legs and feet clear of the ramp and door on +z.
        const double a = PI / 4.0 + k * PI / 2.0;
        const glm::dvec3 out(std::sin(a), 0.0, std::cos(a));
        shape(hull, "Fin" + std::to_string(k), engine::PrimitiveMeshes::box({0.16f, 2.6f, 1.3f}),
              mats.get(RED, 0.6f), out * 2.15 + glm::dvec3(0, 1.4, 0), turn_y(a));
        shape(hull, "Leg" + std::to_string(k), engine::PrimitiveMeshes::box({0.2f, 1.0f, 0.2f}), mats.get(DARK, 0.6f),
              out * 2.0 + glm::dvec3(0, 0.6, 0), turn_y(a));
        shape(hull, "Foot" + std::to_string(k), engine::PrimitiveMeshes::cylinder(0.3f, 0.3f, 0.08f, 12, 1),
              mats.get(DARK, 0.6f), out * 2.0 + glm::dvec3(0, 0.12, 0));
    }

    // Decks and ceiling.
    b.deck(F::DECK1, false, mats.get(DECK, 0.85f));
    b.deck(F::DECK2, true, mats.get(DECK, 0.85f));
    // deck takes the top face, so adding the 0.12 thickness puts the underside exactly at CEIL.
    b.deck(F::CEIL + 0.12, false, mats.get(WALL, 0.8f));

    // Ceiling lamps under small glowing panels.
    for (double y : {F::DECK1 + 2.6, F::DECK2 + 2.2}) {
        auto* l = p.interior->make_child<engine::OmniLight3D>("Lamp");
        l->position = glm::vec3(0.0f, float(y), 0.0f);
        l->color = {1.0f, 0.92f, 0.78f};
        l->energy = 1.1f;
        l->range = 3.4f;
        l->shadow_enabled = false;
        shape(*p.interior, "LampPanel", engine::PrimitiveMeshes::box({0.4f, 0.03f, 0.4f}),
              mats.get({1.0f, 0.95f, 0.85f}, 0.5f, 0.0f, 1.5f), {0.0, y + 0.08, 0.0});
    }

    // Walls: 24 segments on the mid radius, the door and window in the gap.
    const double seg_w = 2.0 * F::MID_R * std::tan(PI / F::WALL_N) + 0.04;
    // Each flat is 0.428 wide and gets 0.04 more, so neighbours overlap and leave no slit at the
    // joints. The 0.15 depth used below spans R_IN to R_OUT at the middle of a flat.
    auto wall_mat = mats.get(WALL, 0.7f);
    for (int k = 0; k < F::WALL_N; ++k) {
        const double a = 2.0 * PI * k / F::WALL_N;
        const glm::dvec3 at(F::MID_R * std::sin(a), 0.0, F::MID_R * std::cos(a));
        const glm::dmat3 t = turn_y(a);
        auto piece = [&](double y0, double y1) {
            if (y1 - y0 > 1e-6) b.solid(*p.interior, at + glm::dvec3(0, (y0 + y1) / 2.0, 0), {seg_w, y1 - y0, 0.15},
                                         wall_mat, t);
        };
        if (!F::in_gap(k)) {
            piece(F::DECK1, F::DECK2);
            piece(F::DECK2, F::CEIL);
            continue;
        }
        // The three pieces leave two openings: the doorway from 1.0 to 3.3 and the window from 5.1
        // to 6.2.
        piece(F::DECK1 + F::DOOR_H, F::DECK2);
        piece(F::DECK2, F::DECK2 + 0.9);
        piece(F::DECK2 + 2.0, F::CEIL);
    }
    // The window pane, almost clear, drawn from both sides.
    auto glass = std::make_shared<engine::StandardMaterial>();
    glass->albedo_color = {0.75f, 0.88f, 1.0f, 0.06f};
    glass->roughness = 0.05f;
    // The cabin lamp's glint would stand still on it in front of the pilot.
    glass->state.unshaded = true;
    glass->state.specular = false;
    glass->state.fog = false;
    glass->state.transparency = engine::Transparency::AlphaBlend;
    glass->state.cull = engine::CullMode::Disabled;
    // If the pane wrote depth, transparent things behind it that are drawn later would vanish.
    glass->state.depth_write = false;
    const double pane_w = 4.0 * F::MID_R * std::sin(PI / 8.0);
    b.solid(*p.interior, {0.0, F::DECK2 + 1.45, F::MID_R * std::cos(PI / F::WALL_N)}, {pane_w, 1.1, 0.04}, glass);

    // Door leaves, threshold and ramp.
    p.door = p.interior->make_child<engine::Node3D>("Door");
    // The same three segments as in_gap. Leaves are thinner than the wall, hang under their own
    // node and carry the door flag, so they can be told apart from the fixed boxes.
    for (int k : {23, 0, 1}) {
        const double a = 2.0 * PI * k / F::WALL_N;
        const glm::dvec3 at(F::MID_R * std::sin(a), F::DECK1 + F::DOOR_H / 2.0, F::MID_R * std::cos(a));
        b.solid(*p.door, at, {seg_w, F::DOOR_H, 0.08}, mats.get(GREY, 0.5f, 0.3f), turn_y(a), true);
    }
    // Spans z from 1.5 to 1.8 with its top level with the lower deck, bridging the wall's
    // thickness up to the point where fit_ramp starts the ramp.
    b.solid(*p.interior, {0.0, F::DECK1 - 0.06, F::R_OUT + 0.1 - 0.15}, {1.3, 0.12, 0.3}, mats.get(DARK, 0.7f));
    // Read before solid appends, so this is the index the ramp is about to get. An index stays
    // valid when later parts make the vector reallocate; a pointer or reference would not.
    p.ramp_box = int(p.boxes.size());
    p.ramp = b.solid(*p.interior, {0.0, 0.0, 0.0}, {1.3, 0.1, 1.0}, mats.get(GREY, 0.8f, 0.1f));
    p.boxes.back().ramp = true;
    apply_ramp(p, ShipFrame::fit_ramp(F::RAMP_LOW_DEFAULT));

    // Ladder on the -z side, visual only.
    auto rail_mat = mats.get(DARK, 0.5f, 0.5f);
    // This puts the ladder at z -1.25, inside the hatch opening. The rails end 1.0 above the upper
    // deck, and the twelve rungs run from 1.3 to 5.15, just below the rail tops at 5.2.
    const double lz = -F::R_IN + 0.3;
    const double ladder_top = F::DECK2 + 1.0;
    for (double x : {-0.3, 0.3})
        shape(*p.interior, "Rail", engine::PrimitiveMeshes::box({0.05f, float(ladder_top - F::DECK1), 0.05f}),
              rail_mat, {x, (F::DECK1 + ladder_top) / 2.0, lz});
    for (int r = 0; r < 12; ++r)
        shape(*p.interior, "Rung", engine::PrimitiveMeshes::box({0.6f, 0.04f, 0.04f}), rail_mat,
              {0.0, F::DECK1 + 0.3 + 0.35 * r, lz});

    // Cockpit: seat and console, solid.
    const glm::dvec3 s = ShipFrame::seat_local();
    b.solid(*p.interior, s + glm::dvec3(0, 0.22, 0), {0.5, 0.44, 0.5}, mats.get(DARK, 0.6f));
    b.solid(*p.interior, s + glm::dvec3(0, 0.5, 0), {0.56, 0.12, 0.56}, mats.get(SEAT, 0.9f));
    // The backrest is on the -z side, so the pilot faces the console and window on +z.
    b.solid(*p.interior, s + glm::dvec3(0, 0.95, -0.3), {0.56, 0.8, 0.1}, mats.get(SEAT, 0.9f));
    b.solid(*p.interior, {0.0, F::DECK2 + 0.45, 1.05}, {1.4, 0.9, 0.35}, mats.get(GREY, 0.5f, 0.3f));
    // The negative tilt lowers the edge nearer the seat. The buttons use the same angle to lie
    // flush, so change both together.
    shape(*p.interior, "ConsoleTop", engine::PrimitiveMeshes::box({1.4f, 0.05f, 0.45f}), mats.get(DARK, 0.4f, 0.3f),
          {0.0, F::DECK2 + 0.93, 0.98}, turn_x(-0.35));
    const glm::vec3 buttons[5] = {
        {0.2f, 1.0f, 0.3f}, {1.0f, 0.7f, 0.1f}, {0.2f, 0.5f, 1.0f}, {1.0f, 0.2f, 0.15f}, {0.2f, 1.0f, 0.3f}};
    for (int k = 0; k < 5; ++k)
        shape(*p.interior, "Button", engine::PrimitiveMeshes::box({0.08f, 0.03f, 0.08f}),
              mats.get(buttons[k], 0.4f, 0.0f, 2.0f), {-0.4 + 0.2 * k, F::DECK2 + 0.97, 0.92}, turn_x(-0.35));

    // The cabin's screen, readouts and flight lamp.
    auto* cabin = ship.make_child<engine::Node3D>("Cabin");
    auto screen = std::make_shared<engine::StandardMaterial>();
    screen->albedo_color = {0.04f, 0.06f, 0.09f, 1.0f};
    screen->roughness = 0.3f;
    shape(*cabin, "Screen", engine::PrimitiveMeshes::quad({1.2f, 0.34f}), screen, {0.0, F::DECK2 + 1.17, 1.24},
          turn_y(PI));
    // Text sits at z 1.22, 0.02 nearer the seat than the screen, so the quad does not cover it.
    auto readout = [&](const std::string& name, double y, float size) {
        auto* l = cabin->make_child<engine::Label3D>(name);
        l->font_size = size;
        l->font = label_font();
        l->pixel_size = 0.0022f;
        l->modulate = {0.75f, 0.9f, 1.0f, 1.0f};
        l->billboard = engine::BillboardMode::Disabled;
        l->position = glm::vec3(0.0f, float(y), 1.22f);
        l->basis = glm::mat3(turn_y(PI));  // facing the seat
        return l;
    };
    p.main_line = readout("Main", F::DECK2 + 1.25, 30.0f);
    p.second_line = readout("Second", F::DECK2 + 1.09, 24.0f);
    // Made outside the material cache, so recolouring it through p.lamp affects no other part.
    auto lamp = std::make_shared<engine::StandardMaterial>();
    lamp->albedo_color = {0.25f, 0.05f, 0.05f, 1.0f};
    lamp->emission = {0.25f, 0.05f, 0.05f};
    lamp->emission_energy = 2.0f;
    // A plain pointer that owns nothing: it is valid only while the lamp's mesh keeps the material
    // alive.
    p.lamp = lamp.get();
    shape(*cabin, "FlightLamp", engine::PrimitiveMeshes::sphere(0.04f, 0.08f, 12, 6), lamp,
          {0.55, F::DECK2 + 1.0, 0.95});

    // The pilot camera looks along +z through the window, tipped 6° down.
    p.camera = ship.make_child<engine::Camera3D>("RocketCam");
    p.camera->near_m = float(CAM_NEAR);
    p.camera->far_m = float(CAM_FAR);
    // Eye height is 5.55, within the window opening. In the basis below, the right-hand factor
    // acts first, in the camera's own frame, giving a view direction of about (0, -0.105, 0.995).
    // Swapping the factors would tip the view up instead.
    p.camera->position = glm::vec3(0.0f, float(F::DECK2 + 1.35), 0.15f);
    // Camera looks along its -z: turn half round, then tip down.
    p.camera->basis = glm::mat3(turn_y(PI) * turn_x(-6.0 * PI / 180.0));
    return p;
}
