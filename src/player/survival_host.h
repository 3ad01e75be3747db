#pragma once
// What the survival rules (vitals, damage, burning, eating) need of the hero
// and the world around it. The Player implements it over its body, World,
// Sky and HUD; tests give a fake with plain fields. Every world query answers
// the harmless value when its part of the world does not exist.
#include <optional>
#include <string_view>

#include <glm/vec3.hpp>

class SurvivalHost {
public:
    virtual ~SurvivalHost() = default;

    // The hero's body.
    virtual glm::dvec3 hero_position() const = 0;
    virtual glm::dvec3 hero_up() const = 0;
    virtual glm::dvec3 hero_facing() const = 0;
    virtual double hero_speed() const = 0;
    virtual bool on_ground() const = 0;
    virtual bool sprinting() const = 0;    // the run control held in the last step
    virtual bool feet_in_water() const = 0; // the block 0.8 m below the centre is water
    virtual bool swinging() const = 0;     // the tool swing is above 0.05
    virtual bool in_seat() const = 0;      // piloting the ship
    virtual bool aboard_ship() const = 0;  // standing on a ship's deck
    virtual bool in_bed() const = 0;       // lying still in a bed or pod, or asleep online
    virtual bool net_sleeping() const = 0;
    virtual bool tutorial() const = 0;
    // The respawn menu is open or the game is over: harm is ignored.
    virtual bool death_pending() const = 0;

    // What the rules hand back.
    virtual void die() = 0;                                 // health reached 0
    virtual void wake_from_bed(std::string_view msg) = 0; // an online bed sleep is ended by a hit
    virtual void notify(std::string_view text) = 0;
    virtual void hurt_sound() = 0;
    virtual void sizzle_sound() = 0;
    virtual void eat_sound() = 0;
    virtual void crumbs(const glm::vec3& color) = 0;
    virtual void set_toxin_bar(double toxin, bool nausea) = 0;
    virtual void set_burn_veil(double k) = 0;
    virtual void camera_sway(double side_m, double up_m) = 0;
    // The held item's shake: raised to at least k, or set to k.
    virtual void hand_shake_at_least(double k) = 0;
    virtual void hand_shake(double k) = 0;
    virtual void hand_look(const glm::vec3& sleeve, const glm::vec3& palm) = 0;
    // A puff of dust thrown at the feet by a hard landing, strength 0..1.
    virtual void landing_dust(const glm::dvec3& feet, double strength) = 0;
    // Sends the Kvarra warriors within range fleeing; answers how many fled.
    virtual int scare_warriors(double range_m, double seconds) = 0;

    // The world around.
    virtual double radiation_at(const glm::dvec3& pos) = 0;
    virtual double toxic_level() = 0;
    virtual double day_length() = 0;              // seconds; 0 without a sky
    virtual double sun_height() = 0;              // for the hero's up vector
    virtual double snow_fraction(const glm::dvec3& pos) = 0;
    virtual bool fire_near(const glm::dvec3& pos) = 0;
    virtual bool rain_on_hero() = 0;            // raining with open sky above the camera
    virtual std::optional<glm::dvec3> thorn_at(const glm::dvec3& pos) = 0;
    virtual bool has_thorns() const = 0;

    // Seconds of real time since start-up, and one uniform roll in [0, 1).
    virtual double now_s() = 0;
    virtual double roll() = 0;
};
