#pragma once
// A sparrow of the tree crowns: perches on common leaves and looks about,
// drops to the ground to hop and peck, drinks at a shore, chases its flock
// mates in loops, sleeps through the night, flees the hero, and flies off for
// good when it keeps finding no footing. Scenery: no damage, never saved or
// sent. It thinks and moves itself once per physics step; its pose is read
// by its look.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

class Sparrow;

class SparrowHost {
public:
    virtual ~SparrowHost() = default;
    // Air wherever no chunk data is loaded.
    virtual int block_ijy(int face, int i, int j, int y) const = 0;
    // The chunk holding pos is meshed; unknown chunks count as ready.
    virtual bool chunk_ready_at(const glm::dvec3& pos) const = 0;
    virtual std::optional<glm::dvec3> hero_position() const = 0;
    virtual bool has_sky() const = 0;
    virtual double sun_height(const glm::dvec3& up) const = 0;
    virtual double uniform() = 0;  // the shared random source, [0, 1)
    virtual void chirp(const Sparrow& s) = 0;
};

// The parts' angles and scale that the animation sets (radians).
struct SparrowPose {
    double wing_roll_l = 0.0, wing_roll_r = 0.0;
    double tail_pitch = 0.0;
    double legs_pitch = 0.0;
    glm::dvec3 head{0.0};  // pitch, yaw, roll
    glm::dvec3 body_scale{1.0};
};

class Sparrow {
public:
    enum State : int { PERCH, FLY, GROUND, DRINK, CHASE, SLEEP, LEAVE };

    static constexpr double LOD_DIST = 14.0;
    static constexpr double SCALE = 1.7;
    static constexpr double FLY_SPEED = 7.5;
    static constexpr double HOP_TIME = 0.18;
    static constexpr double SCARE_DIST = 3.5;
    static constexpr double WATCH_DIST = 14.0;
    static constexpr double SEARCH_R = 26.0;
    static constexpr double SUPPORT_CHECK = 0.4;
    static constexpr int CHIRP_VARIANTS = 12;

    using Flock = std::vector<Sparrow*>;

    explicit Sparrow(SparrowHost* host);

    SparrowHost* world = nullptr;
    std::shared_ptr<Flock> flock;
    int flock_id = 0;
    State state = PERCH;

    glm::dvec3 position{0.0};
    glm::dvec3 home{0.0};

    glm::dvec3 find_perch(const glm::dvec3& center, double r_min = 3.0, double r_max = SEARCH_R);
    void join_chase(Sparrow* lead);
    void scare(const glm::dvec3& by);
    void physics_step(double delta);

    bool freed() const { return _freed; }
    void free() { _freed = true; }
    glm::dvec3 facing() const { return _fwd; }
    const SparrowPose& pose() const { return _pose; }
    // Basis columns of the bird: (f × up, up, −f).
    glm::dvec3 up() const;
    double left() const { return _left; }
    double fly_duration() const { return _fly_dur; }
    double arc() const { return _arc; }
    double chirp_left() const { return _chirp_left; }
    State land_as() const { return _land_as; }
    int bad_landings() const { return _bad_landings; }
    const Sparrow* chase_lead() const { return _chase_lead; }
    const glm::dvec3& fly_to() const { return _to; }
    bool is_night() const;

private:
    // The tests of the ladder and flights start a flight, a choice, a chase,
    // a leave or a chirp themselves.
    friend struct SparrowTestSeam;

    void _fly_to(const glm::dvec3& dest, State land_as);
    void _decide();
    bool _start_chase();
    void _leave(const std::optional<glm::dvec3>& from);
    void _settle_somewhere();
    void _chirp(double delay);

    struct Top {
        int block = 0;
        glm::dvec3 point{0.0};
    };
    Top _column_top(const glm::dvec3& p) const;
    glm::dvec3 _find_ground(const glm::dvec3& center, double r_max, double r_min = 1.0);
    struct Shore {
        glm::dvec3 point{0.0};
        glm::dvec3 water_dir{0.0};
    };
    std::optional<Shore> _find_shore(const glm::dvec3& center);
    bool _has_support() const;

    double _rand() { return world ? world->uniform() : 0.5; }
    double _range(double a, double b) { return a + (b - a) * _rand(); }
    glm::dvec3 _around(const glm::dvec3& c, double r_min, double r_max);
    void _land();
    void _perch_or_fallback(const glm::dvec3& p);
    void _back_to_perch();
    void _flee(const glm::dvec3& from);
    void _ground_step(double delta);
    void _hop();
    void _turn_to(const glm::dvec3& dir, double rate, double delta);
    void _flap(double speed);
    void _fold(double delta);
    void _idle_anim(double delta);
    void _sleep_anim(double delta);
    void _ease(double& v, double target, double rate, double delta) { v += (target - v) * rate * delta; }
    std::optional<glm::dvec3> _hero() const { return world ? world->hero_position() : std::nullopt; }

    bool _freed = false;
    double _t = 0.0;
    double _left = 0.0;
    glm::dvec3 _fwd{0.0};
    glm::dvec3 _from{0.0}, _to{0.0};
    double _fly_t = 0.0, _fly_dur = 1.0, _arc = 2.0;
    State _land_as = PERCH;
    Sparrow* _chase_lead = nullptr;
    glm::dvec3 _chase_center{0.0};
    double _chase_ph = 0.0;
    glm::dvec3 _hop_from{0.0}, _hop_to{0.0};
    double _hop_t = 1.0, _peck_t = 0.0;
    int _drink_n = 0;
    glm::dvec3 _water_dir{0.0};
    double _support_left = 0.1;
    int _bad_landings = 0;
    double _chirp_left = 1.0;
    double _look = 0.0;
    double _dt = 0.0;
    SparrowPose _pose;
};
