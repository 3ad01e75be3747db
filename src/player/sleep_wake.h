#pragma once
// Lying down and getting up: the start of a new game asleep in the landing
// pod, the wake of a printed body, bed sleep offline and online, and the
// online placements in a town bed (with the starter kit asked for) or at
// home. The body lies still while sleep_hold() is set and rises over 2.6 s.
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

class LifeHost;
class Pod;

class SleepWake {
public:
    static constexpr double WAKE_TIME = 2.6;
    static constexpr double WAKE_SIDE_OFFSET = 0.3;  // from the pod's long middle line, metres
    static constexpr double LIE_CAMERA = 0.25;
    static constexpr double LIE_PITCH = 1.15;
    static constexpr double STAND_CAMERA = 0.72;
    static constexpr double START_POD_RANGE = 40.0;
    static constexpr double START_DELAY = 3.5;
    static constexpr double GROUND_WAIT = 5.0;
    static constexpr int KIT_TRIES = 6;

    explicit SleepWake(LifeHost& host) : _host(host) {}

    // A new game waits to wake in its pod; the body held lying down; the
    // seconds left to wait for ground below; the bed the starter set was
    // asked for (-1: none); the notice the next wake shows.
    bool want_wake() const { return _want_wake; }
    void set_want_wake(bool on) { _want_wake = on; }
    bool sleep_hold() const { return _sleep_hold; }
    void set_sleep_hold(bool on) { _sleep_hold = on; }
    double await_ground() const { return _await_ground; }
    void set_await_ground(double seconds) { _await_ground = seconds; }
    int kit_bed() const { return _kit_bed; }
    const std::string& wake_note() const { return _wake_note; }
    void set_wake_note(std::string_view note) { _wake_note = std::string(note); }
    bool net_sleeping = false;

    bool in_bed() const { return _sleep_hold || net_sleeping; }
    bool waking() const { return _wake > 0.0; }
    void wake_in_pod();
    bool update_wake(double delta);
    void check_start_wake(double delta);
    void lie_on_bed(const glm::dvec3& bed_pos);
    void wake_on_bed(const glm::dvec3& bed_pos);
    void start_net_sleep(const glm::dvec3& bed_pos);
    void stop_net_sleep(std::string_view msg = {});
    // A death ends a bed sleep at once, without a wake-up.
    void end_sleep_by_death();
    bool wake_in_town();
    // The server gave this wake's starter set to bed k: the hero moves there
    // when its own guess was another bed.
    void town_bed_given(int k);
    void town_kit_retry(double delta);
    void place_at_home(const glm::dvec3& pos, std::string_view note = "Вы проснулись в своей кровати");
    // The physics step's wait for ground below a freshly placed hero;
    // true while it holds the body.
    bool await_ground_step(double delta);

private:
    double _wake = 0.0;
    bool _want_wake = false;
    double _wake_delay = START_DELAY;
    bool _laid = false;
    bool _sleep_hold = false;
    glm::dvec3 _sleep_bed{0.0};
    double _await_ground = 0.0;
    int _kit_bed = -1;
    int _kit_tries = 0;
    double _kit_wait = 0.0;
    std::string _wake_note;
    void _lie_at(const glm::dvec3& pos);
    void _put_in_town_bed(int k);
    static glm::dvec3 _radial(const glm::dvec3& p);

    LifeHost& _host;
};
