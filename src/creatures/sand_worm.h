#pragma once
// The sand worm of the desert planet: an alien of the worm's row that
// travels burrowed under sand, dirt and grass, spirals in on prey within its
// sight, surfaces under it within 4.5 m with a physical lunge, digs back in
// after 3.2 s and stays down at least 2.5 s; it roams at most 140 m from
// home. Its body (a head of four jaws and seven segments) rises out of the
// ground as far as it is up, a strike shows as a 0.6-s lunge, and killed it
// sinks for 1.8 s. Online it is a shared mob like every alien.
#include <memory>

#include <glm/vec3.hpp>

#include "creatures/alien.h"
#include "creatures/sand_worm_body.h"

class SandWorm final : public Alien {
public:
    static constexpr int KIND = int(AlienKind::SAND_WORM);
    static constexpr double LUNGE_TIME = 0.6;
    static constexpr double DIE_TIME = 1.8;

    SandWorm(AlienHost& host, std::unique_ptr<MobBody> body);

    void physics_step(double delta) override;
    void die_and_free() override;

    // The body's pose for its look: how far out, the lunge, the sinking.
    SandWormBody::Pose pose() const;
    double emerge() const { return _emerge; }
    double lunge() const { return _lunge; }
    double under_min() const { return _under_min; }
    // Digging through the sand or half out of it raises dust.
    bool dusty() const;

protected:
    void _in_sight(Step& s) override;
    void _out_of_sight(Step& s) override;

private:
    void _animate(double delta);

    double _emerge = 0.0;
    double _t = 0.0;
    double _lunge = 0.0;
    double _last_lock = 0.0;
    double _ground_speed = 0.0;
};
