#pragma once
// Death and the way back: the cause is counted, the bag goes into a grave,
// and the hero returns. Offline a bioprinter pod prints a new body (the
// pods' biomass is the number of lives left; with none the game is over);
// online the hero wakes at its ship, its bed, a town bed or the landing
// point.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

class HeroInventory;
class HeroSurvival;
class LifeHost;
class Pod;
class SleepWake;

// One respawn choice: a pod on the active planet (with its node) or one
// kept in the planet store.
struct PodOption {
    int planet = 0;
    Pod* node = nullptr;
    glm::dvec3 pos{0.0};
    int prints = 0;
};

class DeathFlow {
public:
    static constexpr double PRINT_GRACE = 6.0;
    static constexpr double STAND_IN_POD = 0.45;
    static constexpr double BED_HEIGHT = 0.9;

    DeathFlow(LifeHost& host, HeroSurvival& survival, HeroInventory& inv, SleepWake& sleep)
        : _host(host), _s(survival), _inv(inv), _sleep(sleep) {}

    // The respawn menu is up; the game is over.
    bool choosing_pod() const { return _choosing_pod; }
    void set_choosing_pod(bool on) { _choosing_pod = on; }
    bool game_over_started() const { return _game_over_started; }

    bool pending() const { return _choosing_pod || _game_over_started; }
    void respawn();
    void leave_corpse();
    std::vector<PodOption> pod_options() const;
    int prints_total() const;
    void respawn_in_pod(const PodOption& opt);
    void open_pod_menu(std::vector<PodOption> opts);
    void stand_up_at(Pod& pod);
    void respawn_at_ship(const glm::dvec3& deck);
    void respawn_at_bed(const glm::dvec3& at);
    void respawn_at_start();
    void game_over(const std::string& reason);
    // The menu's button text for an option, numbered within its planet.
    std::string option_text(const PodOption& opt, int number) const;

private:
    bool _choosing_pod = false;
    bool _game_over_started = false;
    void _wake_fresh();

    LifeHost& _host;
    HeroSurvival& _s;
    HeroInventory& _inv;
    SleepWake& _sleep;
    std::vector<PodOption> _menu;
};
