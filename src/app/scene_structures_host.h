#pragma once
// The structures' side of the game scene: the hero's starter pod, the
// server's welcome and kit online, the sky clock, the process clock and the
// other players' figures.
#include "structures/structures_host.h"

class Net;
class SkyPart;

class SceneStructuresHost final : public StructuresHost {
public:
    // Either may be missing: offline there is no Net, and a World installed
    // without the sky has no clock.
    SceneStructuresHost(Net* net, SkyPart* sky) : _net(net), _sky(sky) {}

    void place_pod(World& world, const glm::dvec3& at, const glm::dvec3& along) override;
    bool fresh_account() const override;
    bool server_kit_kept() const override;
    std::optional<double> sun_height(const glm::dvec3& up) const override;
    std::optional<double> time_of_day() const override;
    double clock_ms() const override;
    std::vector<glm::dvec3> other_players() const override;

private:
    Net* _net;
    SkyPart* _sky;
};
