#pragma once
// The face every mob shows the World's registry and the online layer: its
// network id and role, its pose and act code for the rows, following a
// reported pose as a puppet, and the kill, removal and knock the server's
// messages bring. It is also what the hero's hands and weapons strike.
#include <cstdint>
#include <optional>

#include <glm/vec3.hpp>

#include "items/hand_strikeable.h"
#include "creatures/shot_target.h"

class MobBody;

class NetMob : public HandStrikeable, public ShotTarget {
public:
    // Registered online under this id; -1 offline or not registered.
    int64_t net_id = -1;
    // Another client owns it (also from the claim until the server answers).
    bool net_puppet = false;

    virtual int mob_kind() const = 0;
    // Feet, forward (-z of the basis) and up (+y).
    virtual glm::dvec3 mob_position() const = 0;
    virtual glm::dvec3 mob_forward() const = 0;
    virtual glm::dvec3 mob_up() const = 0;
    // The capsule the weapons aim at: radius and height above the feet.
    virtual double hit_radius() const = 0;
    virtual double hit_height() const = 0;
    virtual int net_act() const = 0;
    virtual void net_aim(const glm::dvec3& pos, const glm::dvec3& fwd, const glm::dvec3& up, int act) = 0;
    // The kill loot, made on this client alone.
    virtual void net_drop_loot() = 0;
    // The death without loot; a second call does nothing.
    virtual void die_and_free() = 0;
    // The owner's side of another peer's hit.
    virtual void hurt_feedback(const glm::dvec3& from) = 0;
    virtual bool mob_removed() const = 0;
    virtual bool mob_dead() const = 0;
    // The walking body it collides with; null: a mob without one.
    virtual const MobBody* mob_body() const = 0;
    // Its head lies ahead along its facing rather than on top: the wolf,
    // the chicken and the spider bot.
    virtual bool four_legged() const;
    // The head rule reads the body's collision capsule where it stands now.
    std::optional<HeadShape> head_shape() const override;
    // Ranged weapons; a kind without its own rule takes shots as blows.
    bool take_shot(double amount, const glm::dvec3& from) override {
        take_damage(amount, from);
        return true;
    }
};
