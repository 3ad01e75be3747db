#pragma once
// The Kvarra of the desert camp: warriors that keep some 11 m from their
// prey, circling it and throwing a spear whenever it stands 6 to 22 m off,
// rush it while raging, run from it while fleeing, and never stray more than
// 100 m from their village (32 m without prey); and their chief, who sounds
// the war horn within 30 m (every other warrior within 40 m rages and up to
// four new warriors join), and raises his shield within 10 m while the horn
// cools. Both are aliens of their rows; online one owner drives each.
#include <memory>

#include "creatures/alien.h"

class Kvarra final : public Alien {
public:
    static constexpr double THROW_LOCK = 0.75;
    static constexpr double THROW_RELEASE = 0.42;  // into the throw the spear leaves the hand
    static constexpr double HORN_LOCK = 1.25;
    static constexpr double HORN_NEAR = 30.0;
    static constexpr double HORN_RANGE = 40.0;
    static constexpr double RAGE_TIME = 8.0;
    static constexpr double BLOCK_NEAR = 10.0;

    Kvarra(AlienHost& host, std::unique_ptr<MobBody> body, int kind);

    void physics_step(double delta) override;
    double throw_cooldown() const { return _throw_cd; }
    double horn_cooldown() const { return _spawn_cd; }
    double block_cooldown() const { return _block_cd; }
    double strafe() const { return _strafe; }

protected:
    void _in_sight(Step& s) override;
    void _out_of_sight(Step& s) override;

private:
    void _warrior(Step& s);
    void _chief(Step& s);
    void _horn();
    bool _has_village() const { return glm::dot(village, village) > 1e-6; }

    double _release_in = -1.0;  // a throw under way: time until the spear flies
};
