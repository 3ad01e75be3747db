#pragma once
// Iskra, the tutorial's companion drone: a small floating white sphere with a
// dark face screen and a glowing antenna. It hovers in front of the hero or
// beside the current step's spot, turns its face to the hero's eyes, bobs,
// and shows moods with animated eyes, brows and mouth (one procedural shader
// on the body, iskra_face.cpp); while a line is spoken the mouth moves.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/rng.h"
#include "engine/render/node_3d.h"

class Tutorial;
namespace engine {
class MeshInstance3D;
class ShaderMaterial;
class StandardMaterial;
}

class Iskra final : public engine::Node3D {
public:
    static constexpr double BODY_R = 0.28;
    static constexpr double FOLLOW_SIDE = 1.1;
    static constexpr double FOLLOW_FWD = 1.5;
    static constexpr double FOLLOW_UP = 1.75;
    static constexpr double TARGET_UP = 1.9;
    static constexpr double TARGET_SIDE = 1.3;
    static constexpr double SPEED = 3.2;

    // One face preset: eye shapes (viewer's left, right) and the parameters.
    struct Face {
        std::string_view name;
        int eye_l, eye_r;
        float eo, es, brow, by, bs, smile, open, round, tongue;
    };
    static const std::array<Face, 8> FACES;
    static const Face* face_named(std::string_view name);

    Iskra();
    ~Iskra() override;

    Tutorial* course = nullptr;  // gives the hero and the World's blocks
    glm::dvec3 target{0.0};      // zero: follow the hero
    bool talking = false;
    std::string base_face = "smile";

    void follow() { target = glm::dvec3(0.0); }
    void go_to(const glm::dvec3& point) { target = point; }
    void snap();
    void emote(std::string_view face, double time = 2.0);
    void happy();

    glm::dvec3 planet_position() const { return _pos; }
    void set_planet_position(const glm::dvec3& p);
    const std::string& current_face() const { return _face; }
    // The values the face shader receives (its uniforms), for tests and shots.
    struct Uniforms {
        glm::vec4 eye_l{1, 0, 1, 0}, eye_r{1, 0, 1, 0};
        glm::vec2 look{0};
        float brow = 0, brow_y = 0, brow_show = 1, smile = 0.8f, mouth_open = 0.3f, mouth_round = 0, tongue = 0,
              glow = 1.5f;
    };
    const Uniforms& uniforms() const { return _u; }
    double hop() const { return _hop; }

    // One frame of motion and face (the tree calls it as _process).
    void step(double dt);

protected:
    void _enter_tree() override;
    void _process(double delta) override { step(delta); }

private:
    bool _wanted(glm::dvec3& out);
    void _move(double dt);
    void _face_hero(double dt);
    void _animate_face(double dt);
    void _build_model();
    void _apply_uniforms();

    glm::dvec3 _pos{0.0};
    glm::dvec3 _side{0.0};
    double _t = 0.0;
    std::string _face = "smile";
    double _face_left = 0.0;
    double _blink = 0.0, _blink_wait = 2.5, _wink_wait = 12.0;
    double _hop = 0.0;
    std::array<int, 2> _shown{0, 0};
    std::array<double, 2> _open{1.0, 1.0};
    // Smoothed parameters: eo, es, brow, by, bs, smile, open, tongue.
    std::array<double, 8> _p{1, 1, 0, 0, 1, 0.8, 0.3, 0};
    glm::dvec2 _look{0.0}, _look_want{0.0};
    double _look_wait = 2.0;
    Uniforms _u;
    engine::Rng _rng{0x15c7a};
    engine::Node3D* _pivot = nullptr;
    std::shared_ptr<engine::ShaderMaterial> _face_mat;
    std::shared_ptr<engine::StandardMaterial> _tip_mat;
};

// The drone's face and body paint: one surface shader, textureless.
struct IskraFace {
    static const char* code();
};
