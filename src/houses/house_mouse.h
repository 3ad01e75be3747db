#pragma once
// One mouse of an infested house: it hides in a burrow, comes out when
// nobody is near, runs along the house's cells to the chest (and creeps in),
// to random spots and back to its burrows, squeaks now and then and bolts for
// the nearest burrow when the hero or a cat comes close. The cat freezes and
// catches it; its death is told to house life. It moves by setting its place
// (no physics body) and is drawn as a small box figure.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/node_3d.h"
#include "houses/house_life.h"
#include "items/hand_strikeable.h"

class BoxFigure;

class HouseMouse final : public engine::Node3D, public HandStrikeable {
public:
    enum State : int { HIDDEN, RUN, PAUSE, IN_CHEST, FLEE, DEAD };
    static constexpr double RUN_SPEED = 1.5;
    static constexpr double FLEE_SPEED = 2.8;
    static constexpr double SCARE_PLAYER = 2.8;
    static constexpr double SAFE_PLAYER = 4.5;
    static constexpr double SCARE_CAT = 2.2;
    static constexpr double SAFE_CAT = 3.0;
    static constexpr double SCALE = 1.8;

    HouseMouse();

    HouseLife* life = nullptr;
    std::string house;
    State state = HIDDEN;

    void start_hidden(const BurrowSpot& b, double t);
    void squeak();
    void freeze(double t);
    bool is_out() const { return _shown && state != DEAD; }
    bool dead() const { return state == DEAD; }
    // A blow or a shot kills a mouse that is out; a hidden one is not hit.
    void take_damage(double amount, const glm::dvec3& from) override;
    void caught();
    glm::dvec3 position_d() const { return _pos; }
    int squeaks() const { return _squeaks; }
    // One frame (the tree calls it as _process).
    void step(double delta);

protected:
    void _process(double delta) override { step(delta); }

private:
    double _rand(double lo, double hi) { return life ? life->rand_range(lo, hi) : lo; }
    void _set_pos(const glm::dvec3& p);
    void _come_out(const glm::dvec3& at);
    void _hide(double t);
    void _next_goal();
    void _flee();
    void _move(double delta);
    void _arrive();
    void _die();
    void _animate();

    glm::dvec3 _pos{0.0};
    glm::dvec3 _fwd{0.0};
    double _timer = 0.0;
    double _freeze = 0.0;
    double _clock = 0.0;
    double _squeak_left = 3.0;
    double _speed = RUN_SPEED;
    double _dying = -1.0;
    bool _fled = false;
    bool _shown = false;
    int _squeaks = 0;
    std::string _goal;
    BurrowSpot _burrow;
    std::vector<glm::dvec3> _path;
    size_t _index = 0;
    BoxFigure* _figure = nullptr;
};
