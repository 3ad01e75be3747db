#pragma once
// Deep-cave ambience and the scare. Below depth 6 the hero hears the cave
// from behind every 20..60 s; after 90 deep measurements in a row, at depth
// 10 or more and 600 s after the last appearance, a roll every 15 s may start
// the scare: the torch flickers, a pale figure stands in the tunnel ahead,
// and if the hero looks at it for more than 0.35 s it lunges at the face with
// a screech and a red flash, then fades. Time comes only through update(), so
// a test runs the whole machine with a fake clock.
#include <optional>
#include <string_view>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/core/rng.h"

class CaveHero;

// The scene side of the scare: blocks, sounds, the figure and the flash.
class CaveDreadHost {
public:
    virtual ~CaveDreadHost() = default;
    virtual int surface_layer(const glm::dvec3& dir) = 0;
    virtual int block(int face, int i, int j, int y) const = 0;
    virtual int block_at(const glm::dvec3& pos) const = 0;
    // The last free point before the first block hit within max_dist, or
    // nothing when the ray runs free.
    virtual std::optional<glm::dvec3> ray_free_point(const glm::dvec3& from, const glm::dvec3& dir,
                                                     double max_dist) const = 0;
    // The cave sounds: handed to the worker once; a kind played at a point
    // (nothing while it is not made yet); the screech on a flat player.
    virtual void prewarm_sounds() = 0;
    virtual void play_cave(std::string_view kind, const glm::dvec3& at, double db) = 0;
    virtual void play_screech(int variant) = 0;
    // The figure: shown at a pose (basis columns x, up, front, unscaled) or hidden.
    virtual void show_creature(const glm::dvec3& at, const glm::dmat3& basis) = 0;
    virtual void hide_creature() = 0;
    virtual std::optional<glm::dvec3> creature_position() const = 0;
    // The red flash's alpha; a negative alpha hides it.
    virtual void set_flash(double alpha) = 0;
};

class CaveDread {
public:
    enum class Scare { NONE, FLICKER, STAND, LUNGE, FADE };

    static constexpr double SCARE_COOLDOWN = 600.0;
    static constexpr int SCARE_MIN_DEPTH = 10;
    static constexpr double CREATURE_SCALE = 0.85;
    static constexpr double HEAD_UP = 1.98;
    static constexpr double HEAD_FWD = 0.42;
    static constexpr int DEEP = 6;
    static constexpr int UNDERGROUND = 4;
    static constexpr int DEEP_RUN = 90;
    static constexpr double ROLL_EVERY = 15.0;
    static constexpr double ROLL_CHANCE = 0.08;
    static constexpr double LOOK_COS = 0.93;
    static constexpr double LOOK_NEEDED = 0.35;

    explicit CaveDread(int64_t seed = 7) : _rng(seed) {}

    // Every frame with a hero on a planet: the ambience, then the scare.
    void update(double delta, CaveHero& hero, CaveDreadHost& host);
    // A planet change: any running scare ends now.
    void end_scare(CaveHero* hero, CaveDreadHost& host);
    // The hero's depth in layers, 0 when not underground.
    int player_depth(const CaveHero& hero, CaveDreadHost& host) const;

    Scare scare() const { return _scare; }
    int depth() const { return _depth; }
    int under_t() const { return _under_t; }
    double since_scare() const { return _since_scare; }
    double scare_t() const { return _scare_t; }
    double flash_alpha() const { return _flash; }

private:
    void ambient(double delta, CaveHero& hero, CaveDreadHost& host);
    void run_scare(double delta, CaveHero& hero, CaveDreadHost& host);
    void start(CaveHero& hero, CaveDreadHost& host);
    void show(CaveHero& hero, CaveDreadHost& host);
    void lunge(CaveHero& hero, CaveDreadHost& host);
    void finish(CaveHero* hero, CaveDreadHost& host);
    glm::dmat3 facing(const glm::dvec3& at, const glm::dvec3& eye, const glm::dmat3& keep) const;
    void torch(CaveHero& hero, double factor);

    engine::Rng _rng;
    double _amb_left = 30.0;
    int _depth = 0;
    int _under_t = 0;
    Scare _scare = Scare::NONE;
    double _scare_t = 0.0;
    double _scare_check = ROLL_EVERY;
    double _since_scare = 300.0;
    double _looked = 0.0;
    glm::dvec3 _lunge_from{0.0};
    glm::dmat3 _basis{1.0};
    double _torch_energy = -1.0;
    double _flash = -1.0;
};
