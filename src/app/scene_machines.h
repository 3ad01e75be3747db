#pragma once
// The machines' side of the game scene: the World's followed Player (its
// hands as the prop user, its camera, its HUD's open panels and its tech
// tree) and the sky part's storm and day length (none without a sky part).
#include "machines/machine_world.h"

class Player;
class SkyPart;
class World;

class SceneMachines final : public MachineWorld {
public:
    SceneMachines(World& world, SkyPart* sky) : _world(world), _sky(sky) {}

    PropUser* local_player() override;
    double storm() const override;
    double day_length() const override;
    void mark_crafted(int item) override;
    void refresh_station_out() override;
    bool pod_shows(const PlacedProp& prop) const override;
    std::optional<glm::dvec3> camera_position() const override;

private:
    // The World's followed node when it is the Player, else null.
    Player* _hero() const;

    World& _world;
    SkyPart* _sky;
};
