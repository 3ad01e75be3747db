#pragma once
// What a bed needs of the player who sleeps in it. Offline the bed runs the
// short night: it lays the hero down, veils the screen, sets the clock to the
// morning, and calls `offline_sleep_rest` once (the survival rules take the
// night's hunger and give its rest there), saves, and wakes the hero 3 s
// later. Online the bed is the player's home and the online sleep starts.
#include <glm/vec3.hpp>

class BedSleeper {
public:
    virtual ~BedSleeper() = default;
    // Where the sun's height is judged (the player's up).
    virtual glm::dvec3 sleeper_up() const = 0;
    // The player offers the online sleep (an online game).
    virtual bool online_sleep() const = 0;
    virtual void start_net_sleep(const glm::dvec3& bed) = 0;
    virtual void lie_on_bed(const glm::dvec3& bed) = 0;
    virtual void start_sleep_veil(double seconds) = 0;
    virtual void snore(bool on) = 0;
    // The offline night's effect on the body: hunger -2 (not below 0),
    // health +4 (at most 20).
    virtual void offline_sleep_rest() = 0;
    virtual void save_now() = 0;
    virtual void wake_on_bed(const glm::dvec3& bed) = 0;
};
