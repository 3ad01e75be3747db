#pragma once
// The energy saber in the hero's hand: lit while its model is the held model,
// a swing every 0.38 s while the control is held (the mining step spends the
// mark on a target), and the parry of robot bolts that come from ahead.
// What the blade looks and sounds like is the host's.
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/rng.h"

enum class SaberSound { IGNITE, OFF, SWING };

class SaberHost {
public:
    virtual ~SaberHost() = default;
    // The held model takes its pose, tint and growing blade, the hum starts.
    virtual void light_blade(int item) = 0;
    virtual void douse_blade() = 0;
    virtual void saber_sound(SaberSound sound) = 0;
    virtual void set_swing(double swing) = 0;
};

class HeroSaber {
public:
    static constexpr double PARRY_DOT = 0.7;
    static constexpr double PARRY_CHANCE = 0.75;
    static constexpr glm::vec3 HOLD{-0.03f, -0.21f, -0.7f};
    static constexpr glm::vec3 TILT_DEGREES{62.0f, -8.0f, -12.0f};
    static constexpr double IGNITE_TIME = 0.44;

    HeroSaber(SaberHost& host, int64_t seed) : _host(host), _rng(seed) {}

    // With the held model shown: lit.
    void equip(int item);
    void unequip();
    void tick(double delta_seconds);
    // The swing mark for the mining step; taking it clears it.
    bool take_swing();
    // A bolt arriving from `from` with the view at `eye` along `view_dir`.
    bool blocks(const glm::dvec3& eye, const glm::dvec3& view_dir, const glm::dvec3& from);

    bool lit() const { return _lit; }
    int item() const { return _item; }
    double cooldown() const { return _cd; }

private:
    SaberHost& _host;
    engine::Rng _rng;
    bool _lit = false;
    int _item = -1;
    double _cd = 0.0;
    bool _swung = false;
};
