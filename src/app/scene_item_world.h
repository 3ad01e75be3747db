#pragma once
// The items' side of the game scene: the sky part's day clock, the system
// clock, the point sounds of the client's output and the creatures' record
// of gathered mushroom spots. Each part may be missing (a server has no
// sound, a test world no sky): its answers are then no clock and silence.
#include <memory>

#include "items/item_world.h"

class CreaturesPart;
class PointSounds;
class SkyPart;

class SceneItemWorld final : public ItemWorld {
public:
    SceneItemWorld(SkyPart* sky, std::shared_ptr<PointSounds> sounds, CreaturesPart* creatures)
        : _sky(sky), _sounds(std::move(sounds)), _creatures(creatures) {}

    std::optional<DayTime> day_clock() const override;
    double unix_seconds() const override;
    void twig_snap(const glm::dvec3& at, int64_t seed) override;
    void grave_crumble(const glm::dvec3& at, int seed) override;
    void mushroom_picked(const glm::dvec3& at) override;

private:
    SkyPart* _sky;
    std::shared_ptr<PointSounds> _sounds;
    CreaturesPart* _creatures;
};
