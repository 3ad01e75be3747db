#pragma once
// Harm from outside and what softens it: take_damage with its cause guess,
// waking, armour, the tutorial's floor and the hurt feedback; the knockback
// and slowing that the physics step applies; thorn pricks; fall damage; and
// the belt items that heal or protect (stimulator, regenerator, resin patch,
// chief's horn).
#include <functional>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/files/json_file.h"

class HeroInventory;
class HeroStats;
class SurvivalHost;
class Vitals;

class HeroDamage {
public:
    static constexpr double KNOCK_TIME = 0.28;
    static constexpr double KNOCK_SPEED = 6.0;
    static constexpr double HURT_COOL = 0.45;
    static constexpr double ARMOR_IGNORED_FROM = 20.0;  // hits this big pass any armour
    static constexpr double TUTORIAL_FLOOR = 10.0;
    static constexpr double CAUSE_OWN = 0.2;            // a cause noted this lately is the caller's own
    static constexpr double THORN_EVERY = 0.8;
    static constexpr double THORN_DAMAGE = 2.0;
    // Thorns are felt 0.6 m above the feet, at the shins, which the body's
    // centre lies 0.9 m above: a bush's thorns (0.5 m up, 0.6 m reach) are
    // never as high as the chest, and a cactus's (0.9 m up, 0.75 m reach)
    // must be felt by a hero its trunk keeps 0.57 m off its axis.
    static constexpr double THORN_PROBE_UP = 0.6 - 0.9;
    static constexpr double FALL_DUST_FROM = -7.0;
    static constexpr double FALL_HURT_FROM = -14.0;
    static constexpr double FALL_FACTOR = 0.9;
    static constexpr double SLOW_FACTOR = 0.45;
    static constexpr double HORN_EVERY = 30.0;
    static constexpr double HORN_RANGE = 30.0;
    static constexpr double HORN_FLEE = 8.0;

    HeroDamage(SurvivalHost& host, HeroInventory& inv, Vitals& vitals, HeroStats& stats)
        : _host(host), _inv(inv), _vitals(vitals), _stats(stats) {}

    double armor_left = 0.0;
    // The knockback velocity and its seconds left; the resin slow's
    // seconds left; the last fall speed along up.
    glm::dvec3 knock() const { return _knock; }
    double knock_left() const { return _knock_left; }
    void set_knock(const glm::dvec3& velocity, double seconds) {
        _knock = velocity;
        _knock_left = seconds;
    }
    double slow_left() const { return _slow_left; }
    void set_slow_left(double seconds) { _slow_left = seconds; }
    double fall_speed() const { return _fall_speed; }
    // Names the creature nearest a hit's source point ("" for none).
    std::function<std::string(const glm::dvec3&)> cause_from;

    // One hit of `amount` from the point `from` (the zero vector: no source).
    // An amount that is not a finite number, or below 0, is no hit at all;
    // a source that is not finite is no source.
    void take_damage(double amount, const glm::dvec3& from = glm::dvec3(0.0));
    double armor_absorb(double amount);
    void hurt_feedback(const glm::dvec3& from);
    void cool_hurt(double delta);

    double spear_factor() const;
    void spear_hit(double dmg, const glm::dvec3& from);
    void apply_slow(double sec, std::string_view why = "Смола налипла на ноги!");
    bool is_quiet() const;

    // Physics step helpers: the fading knockback velocity to add (counting
    // it down), and the walking speed factor of the resin slow.
    glm::dvec3 knock_step(double delta);
    double slow_step(double delta);
    void check_thorns(double delta, const glm::dvec3& up);
    // After each move: `fall_up` is the velocity along up.
    void check_fall_damage(bool on_ground, double fall_up);

    std::string use_stim();
    std::string use_regenerator();
    std::string use_patch();
    std::string use_horn();

    engine::Json to_json() const { return {{"armor_left", armor_left}}; }
    void from_json(const engine::Json& doc);

private:
    double _hurt_cool = 0.0;
    glm::dvec3 _knock{0.0};
    double _knock_left = 0.0;
    double _slow_left = 0.0;
    double _thorn_cd = 0.0;
    double _horn_cd = 0.0;
    double _fall_speed = 0.0;
    SurvivalHost& _host;
    HeroInventory& _inv;
    Vitals& _vitals;
    HeroStats& _stats;
};
