#pragma once
// The bot's hands on the hero: it presses and releases keys and the left
// mouse button as synthetic events into the same input the player's keyboard
// feeds, and turns the hero's view by writing its facing and pitch. Events
// go out only when the bot's own record of what it holds changes, so a key is
// never sent twice the same way.
#include <map>

#include <glm/vec3.hpp>

#include "engine/input/input_event.h"

namespace engine {
class Input;
}
class Player;

class BotBody {
public:
    static constexpr double JUMP_HOLD = 0.25;
    static constexpr double EYE_DEFAULT = 1.62;
    // How near the view ray another player's body axis counts as in the aim:
    // the body's 0.35 m radius and what either body and the view may move in
    // the frame between the bot's look and the hands' blow.
    static constexpr double BODY_CLEARANCE = 0.8;

    engine::Input* input = nullptr;
    Player* player = nullptr;
    // Whether a struck body may be hit anyway (the foe of a fight).
    bool foe_in_aim_ok = false;

    void key(engine::Key k, bool on);
    bool key_held(engine::Key k) const;
    // A press is turned into a release while another player's body is in the aim.
    void mouse(bool on);
    bool mouse_held() const { return _mouse_left; }
    void release_all();
    // Another player's hit body is what the hero's blow would land on, or
    // could by the hands' next step: it stands within BODY_CLEARANCE of the
    // view ray inside the reach, short of any block but the one mined.
    bool body_in_aim() const;

    glm::dvec3 up() const;
    glm::dvec3 cam() const;
    // Turns the facing toward `dir` about the up by at most rate × delta radians.
    void turn_to(const glm::dvec3& dir, double delta, double rate = 3.0);
    void pitch_to(double target, double delta, double rate = 2.0);
    // Looks exactly along `dir` now.
    void snap(const glm::dvec3& dir);
    // Turns toward `dir` for aiming; true once within 0.06 radians in facing and pitch.
    bool turn_aim(const glm::dvec3& dir, double delta);
    // Holds Space for 0.25 s; further calls while held do nothing. True when it pressed.
    bool jump();
    void tick_jump(double delta);
    bool jumping() const { return _jump_t > 0.0; }

    double eye_h() const { return _eye_h; }
    // Takes the camera's height over the floor of the standing cell when it
    // is a plausible eye height (1.3..1.9 m).
    void measure_eye(const glm::dvec3& floor_point);

private:
    bool _body_near_ray() const;

    std::map<engine::Key, bool> _keys;
    bool _mouse_left = false;
    double _jump_t = 0.0;
    // Space was let go this frame: it stays up until the next one.
    bool _jump_rest = false;
    double _eye_h = EYE_DEFAULT;
};
