/*
 * Moves and animates a floating companion whose face is painted by a shader. step() advances one
 * clock, eases the body toward the place _wanted() picks, turns it to the hero's camera, then
 * computes the face values and hands them to the material. The true position is kept in doubles in
 * _pos, while bob, hop and roll touch only the child pivot and so do not feed back into the
 * movement. Without a course or hero the body stays where it is, but the face goes on animating.
 * emote() and happy() only set state that later steps play out.
 */
#include "tutorial/iskra.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/shader.h"
#include "engine/render/shader_material.h"
#include "planet/vox.h"
#include "tutorial/tutorial.h"
#include "tutorial/tutorial_hero.h"
#include "world/world.h"

// Columns follow the order of Face: name, left and right eye shape, then eo, es, brow, by, bs,
// smile, open, round, tongue. Eye shapes are 0 round with a pupil, 1 an upward arc, 2 a downward
// arc and 3 a star. The first row is also the fallback for an unknown name.
const std::array<Iskra::Face, 8> Iskra::FACES{{
    {"smile", 0, 0, 1, 1, 0, 0, 1, 0.8f, 0.3f, 0, 0},
    {"wink", 0, 1, 1, 1, 0, 0, 1, 0.95f, 0.2f, 0, 0},
    {"laugh", 1, 1, 1, 1, 0, 0, 1, 1.0f, 0.95f, 0, 1.0f},
    {"surprised", 0, 0, 1, 1.1f, 0, 0.06f, 1, 0.0f, 0.5f, 1.0f, 0.7f},
    {"sad", 0, 0, 0.9f, 0.92f, -1.0f, 0, 1, -0.7f, 0.0f, 0, 0},
    {"angry", 0, 0, 0.72f, 1, 1.0f, 0, 1, -0.5f, 0.0f, 0, 0},
    {"sleep", 2, 2, 1, 1, 0, 0, 0.0f, 0.3f, 0.0f, 0, 0},
    {"stars", 3, 3, 1, 1, 0, 0, 1, 0.9f, 0.6f, 0, 0.7f},
}};

// Returns a pointer into the static table, which the caller must not free, or null for an unknown
// name.
const Iskra::Face* Iskra::face_named(std::string_view name) {
    for (const Face& f : FACES)
        if (f.name == name) return &f;
    return nullptr;
}

Iskra::Iskra() : engine::Node3D("Iskra") {}
Iskra::~Iskra() = default;

void Iskra::_enter_tree() {
    set_name("Iskra");
    // The pivot doubles as the "already built" mark, so entering the tree again does not add a
    // second model.
    if (!_pivot) _build_model();
}

// _pos keeps double precision for the motion maths; the node gets a float copy. Move the drone
// through here, or the two drift apart.
void Iskra::set_planet_position(const glm::dvec3& p) {
    _pos = p;
    position = glm::vec3(p);
}

// ---------------------------------------------------------------- the model

void Iskra::_build_model() {
    _pivot = make_child<engine::Node3D>("Pivot");
    // The body sphere carries its own surface direction in the vertex colour,
    // so the face shader paints in the drone's frame whatever the world does.
    engine::SurfaceArrays body = engine::PrimitiveMeshes::sphere(float(BODY_R), float(BODY_R * 2.0), 32, 16);
    body.colors.resize(body.vertices.size());
    // Colours hold 0..1, so a direction in -1..1 is halved and shifted: the front (0, 0, -1) is
    // stored as (0.5, 0.5, 0). The shader undoes this, so both sides must change together.
    for (size_t k = 0; k < body.vertices.size(); ++k)
        body.colors[k] = glm::vec4(glm::normalize(body.vertices[k]) * 0.5f + 0.5f, 1.0f);
    _face_mat = std::make_shared<engine::ShaderMaterial>(
        std::make_shared<engine::Shader>(engine::ShaderMode::Spatial, std::string(IskraFace::code())));
    auto* b = _pivot->make_child<engine::MeshInstance3D>("Body");
    b->mesh = engine::PrimitiveMeshes::make(std::move(body), _face_mat);
    b->cast_shadow = false;

    auto stick_mat = std::make_shared<engine::StandardMaterial>();
    stick_mat->albedo_color = {0.12f, 0.16f, 0.26f, 1.0f};
    stick_mat->metallic = 0.4f;
    stick_mat->roughness = 0.35f;
    auto* stick = _pivot->make_child<engine::MeshInstance3D>("Antenna");
    stick->mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::cylinder(0.008f, 0.013f, 0.13f, 8, 1), stick_mat);
    stick->position = {0.0f, float(BODY_R + 0.05), 0.0f};
    stick->cast_shadow = false;

    _tip_mat = std::make_shared<engine::StandardMaterial>();
    _tip_mat->albedo_color = {0.18f, 0.62f, 1.0f, 1.0f};
    _tip_mat->emission = {0.18f, 0.62f, 1.0f};
    _tip_mat->roughness = 0.2f;
    auto* tip = _pivot->make_child<engine::MeshInstance3D>("Tip");
    tip->mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::sphere(0.036f, 0.072f, 12, 6), _tip_mat);
    tip->position = {0.0f, float(BODY_R + 0.135), 0.0f};
    tip->cast_shadow = false;
    // Gives the material its starting values, so the face is valid before the first step.
    _apply_uniforms();
}

// ---------------------------------------------------------------- operations

void Iskra::snap() {
    // Skips the easing and jumps straight to the wanted place; without a hero nothing moves.
    glm::dvec3 w;
    if (_wanted(w)) set_planet_position(w);
}

// An unknown name leaves the current face alone. A time of zero or less becomes 1e9 seconds, which
// in practice holds the face until another emote replaces it.
void Iskra::emote(std::string_view face, double time) {
    if (!face_named(face)) return;
    _face = std::string(face);
    _face_left = time <= 0.0 ? 1e9 : time;
}

void Iskra::happy() {
    // "laugh" fills two of the four slots to come up more often than the others.
    static constexpr std::string_view PICKS[] = {"laugh", "stars", "wink", "laugh"};
    emote(PICKS[size_t(_rng.randi_range(0, 3))], 1.8);
    _hop = 1.0;
}

// ---------------------------------------------------------------- frame

void Iskra::step(double dt) {
    // _move runs before _face_hero, which aims from the new _pos.
    _t += dt;
    _move(dt);
    _face_hero(dt);
    // A hop falls from 1 to 0 in 0.4 s. The sine of it is zero at both ends and peaks at 0.5, so
    // the drone rises 0.18 m and lands without a jerk.
    _hop = std::max(_hop - 2.5 * dt, 0.0);
    if (_pivot) {
        double bob = 0.05 * std::sin(2.1 * _t) + 0.18 * std::sin(M_PI * _hop);
        if (talking) bob += 0.03 * std::abs(std::sin(9.0 * _t));
        const double roll = 0.08 * std::sin(1.3 * _t);
        _pivot->position = {0.0f, float(bob), 0.0f};
        _pivot->basis = glm::mat3(glm::mat3_cast(glm::angleAxis(float(roll), glm::vec3(0, 0, 1))));
    }
    if (_tip_mat) _tip_mat->emission_energy = float(1.4 + 0.6 * std::sin(4.0 * _t));
    _animate_face(dt);
}

// Picks the hover point: beside the target when one is set, otherwise ahead and to the right of
// the hero. Returns false and leaves out untouched when there is no hero. Up is the direction from
// the planet's centre, which is the origin of these coordinates.
bool Iskra::_wanted(glm::dvec3& out) {
    const TutorialHero* h = course ? course->hero() : nullptr;
    if (!h) return false;
    const glm::dvec3 p = h->position();
    glm::dvec3 w;
    if (target != glm::dvec3(0.0)) {
        const glm::dvec3 u = glm::normalize(target);
        glm::dvec3 d = target - p;
        // Drops the vertical part, leaving the level direction from the hero to the target; its
        // cross product with up points to the hero's right.
        d -= u * glm::dot(d, u);
        // Within 0.5 m of the target's vertical line that direction is unstable, so the last side
        // is kept and the drone does not swing round as the hero walks over the spot. The fixed
        // axis serves only when no side has been chosen yet.
        if (glm::length(d) > 0.5)
            _side = glm::normalize(glm::cross(glm::normalize(d), u));
        else if (_side == glm::dvec3(0.0))
            _side = glm::normalize(glm::cross(u, glm::dvec3(1, 0, 0)));
        // The kept side may come from an earlier target with another up, so it is levelled again
        // before use.
        glm::dvec3 s = _side - u * glm::dot(_side, u);
        s = glm::length(s) > 1e-9 ? glm::normalize(s) : glm::dvec3(0.0);
        w = target + TARGET_UP * u + TARGET_SIDE * s;
    } else {
        const glm::dvec3 up = glm::normalize(p);
        glm::dvec3 view = h->camera_forward();
        view -= up * glm::dot(view, up);
        // Looking straight up or down leaves almost no level part to normalise, so a level
        // direction built from a fixed axis stands in.
        if (glm::dot(view, view) < 0.001) view = glm::cross(up, glm::dvec3(1, 0, 0));
        view = glm::normalize(view);
        const glm::dvec3 right = glm::normalize(glm::cross(view, up));
        w = p + FOLLOW_SIDE * right + FOLLOW_FWD * view + (FOLLOW_UP - 0.9) * up;
    }
    // Clear of the ground: up to 8 lifts of 0.6 m.
    const World* world = course ? course->world : nullptr;
    if (world) {
        const glm::dvec3 up = glm::normalize(w);
        // Both the drone's block and the one 1.4 m beneath must be air. After 8 lifts, 4.8 m in
        // all, the point is taken even if it is still blocked.
        for (int k = 0; k < 8; ++k) {
            if (world->get_block_at(w) == Vox::AIR && world->get_block_at(w - up * 1.4) == Vox::AIR) break;
            w += up * 0.6;
        }
    }
    out = w;
    return true;
}

void Iskra::_move(double dt) {
    glm::dvec3 w;
    if (!_wanted(w)) return;
    // Beyond 30 m it jumps instead of gliding. Nearer, it covers a share of the remaining
    // distance: at 60 frames a second 3.2 * 0.6 / 60, about 3 percent a frame. The cap at 1 stops
    // a long frame from overshooting.
    if (glm::length(w - _pos) > 30.0)
        set_planet_position(w);
    else
        set_planet_position(_pos + (w - _pos) * std::min(dt * SPEED * 0.6, 1.0));
}

void Iskra::_face_hero(double dt) {
    const TutorialHero* h = course ? course->hero() : nullptr;
    if (!h) return;
    const glm::dvec3 cam = h->camera_position();
    const glm::dvec3 to = cam - _pos;
    if (glm::length(to) <= 0.1) return;
    const glm::dvec3 up = glm::normalize(_pos);
    const glm::dvec3 f = glm::normalize(to);
    // With the camera almost straight above or below, up and the view line are nearly parallel and
    // their cross product gives no steady x axis, so the present orientation is kept.
    if (std::abs(glm::dot(f, up)) >= 0.98) return;
    // Looking at the camera: local -z toward it, y as near the up as it goes.
    const glm::dvec3 z = -f;
    const glm::dvec3 x = glm::normalize(glm::cross(up, z));
    const glm::dvec3 y = glm::cross(z, x);
    const glm::quat want = glm::quat_cast(glm::mat3(glm::dmat3(x, y, z)));
    const glm::quat now = glm::quat_cast(basis);
    basis = glm::mat3_cast(glm::normalize(glm::slerp(now, want, float(std::min(6.0 * dt, 1.0)))));
}

void Iskra::_animate_face(double dt) {
    // The timer runs only while the face differs from base_face. A new base_face therefore shows
    // at the next step unless an emote still has time left.
    if (_face != base_face) {
        _face_left -= dt;
        if (_face_left <= 0.0) _face = base_face;
    }
    // The wait is drawn anew even when the wink is not allowed, so a wink missed while talking is
    // dropped, not played afterwards.
    _wink_wait -= dt;
    if (_wink_wait <= 0.0) {
        _wink_wait = _rng.randf_range(10.0, 20.0);
        if (_face == "smile" && !talking) emote("wink", 0.7);
    }
    const Face* f = face_named(_face);
    // base_face is a public string that nobody checks, so a misspelt name ends here and shows the
    // smile.
    if (!f) f = &FACES[0];
    // The order must match _p, whose entries are read by index below.
    const double want[8] = {f->eo, f->es, f->brow, f->by, f->bs, f->smile, f->open, f->tongue};
    const double k = std::min(10.0 * dt, 1.0);
    for (size_t n = 0; n < 8; ++n) _p[n] += (want[n] - _p[n]) * k;
    const int shapes[2] = {f->eye_l, f->eye_r};
    for (size_t e = 0; e < 2; ++e) {
        // An eye changes shape only when closed: the lid shuts at 12 per second, the shape is
        // swapped at zero, then it opens at 9 per second, about 0.2 s in all. The eyes run
        // separately, so "wink" from "smile" closes only the right one.
        if (shapes[e] != _shown[e]) {
            _open[e] -= 12.0 * dt;
            if (_open[e] <= 0.0) {
                _open[e] = 0.0;
                _shown[e] = shapes[e];
            }
        } else {
            _open[e] = std::min(_open[e] + 9.0 * dt, 1.0);
        }
    }
    // A blink lasts 0.13 s and the next starts 2 to 4.5 s after this one began.
    _blink_wait -= dt;
    if (_blink_wait <= 0.0) {
        _blink = 0.13;
        _blink_wait = _rng.randf_range(2.0, 4.5);
    }
    _blink = std::max(_blink - dt, 0.0);
    _look_wait -= dt;
    if (_look_wait <= 0.0) {
        _look_wait = _rng.randf_range(1.2, 3.5);
        // Four times in ten the gaze returns to the centre, so the drone looks ahead more than to
        // any one side.
        if (_rng.randf() < 0.4)
            _look_want = glm::dvec2(0.0);
        else
            _look_want = {_rng.randf_range(-0.7, 0.7), _rng.randf_range(-0.4, 0.4)};
    }
    _look += (_look_want - _look) * std::min(12.0 * dt, 1.0);
    double mouth = _p[6];
    // Two sines of different speed keep speech from looking mechanical. They move the opening
    // between 0.12 and 0.62, and max() keeps a preset that is wider open. A round mouth is left
    // out and holds its own shape.
    if (talking && f->round < 0.5)
        mouth = std::max(mouth, 0.12 + 0.5 * std::abs(std::sin(10.0 * _t)) * (0.6 + 0.4 * std::sin(3.7 * _t)));
    for (size_t e = 0; e < 2; ++e) {
        double o = _p[0] * _open[e];
        // Only the round and star eyes blink; the two arcs already look closed.
        if (_blink > 0.0 && (_shown[e] == 0 || _shown[e] == 3)) o *= 0.08;
        (e == 0 ? _u.eye_l : _u.eye_r) = glm::vec4(float(o), float(_shown[e]), float(_p[1]), 0.0f);
    }
    _u.look = glm::vec2(_look);
    _u.brow = float(_p[2]);
    _u.brow_y = float(_p[3]);
    _u.brow_show = float(_p[4]);
    _u.smile = float(_p[5]);
    _u.mouth_open = float(mouth);
    // Taken straight from the preset, not eased, because the shader treats it as a switch at 0.5.
    _u.mouth_round = f->round;
    _u.tongue = float(_p[7]);
    _u.glow = talking ? 1.9f : 1.5f;
    _apply_uniforms();
}

void Iskra::_apply_uniforms() {
    // The material exists only once the model is built; before that the values just stay in _u.
    if (!_face_mat) return;
    _face_mat->set_param("eye_l", _u.eye_l);
    _face_mat->set_param("eye_r", _u.eye_r);
    _face_mat->set_param("look", _u.look);
    _face_mat->set_param("brow", _u.brow);
    _face_mat->set_param("brow_y", _u.brow_y);
    _face_mat->set_param("brow_show", _u.brow_show);
    _face_mat->set_param("smile", _u.smile);
    _face_mat->set_param("mouth_open", _u.mouth_open);
    _face_mat->set_param("mouth_round", _u.mouth_round);
    _face_mat->set_param("tongue", _u.tongue);
    _face_mat->set_param("glow", _u.glow);
}
