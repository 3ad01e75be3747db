/*
 * Installs the sky part with a host that joins it to the storm effects and, online, to the net
 * link. Installing only hands the host over; the links are made in sky_started, when the part's
 * sky and weather effects must already exist, as both are used without a check.
 */
#include "app/sky_links.h"
#include "app/storm_links.h"
#include "app/world_parts.h"

#include <memory>

#include "net/net.h"
#include "sky/sky.h"
#include "sky/sky_host.h"
#include "sky/sky_part.h"
#include "sky/weather_fx.h"
#include "world/world.h"
#include "world/world_blocks.h"

namespace {

// Once the sky has started: the storm's effects; online the sky follows the
// server's clock and shows its bolts.
class SceneSkyHost final : public SkyHost {
public:
    SceneSkyHost(World& world, const WorldPartsSetup& setup)
        : _world(world), _sfx(setup.sfx), _net(setup.net), _audio(setup.audio) {}

    void sky_started(SkyPart& part) override {
        link_storm(_world, *part.weather_fx(), _sfx, _net, _audio);
        // The storm's effects are linked before this return because they are needed offline too.
        if (!_net) return;
        World& world = _world;
        _net->world_clock_received.connect(part.sky()->alive_token(), [&part](double t, double st, int64_t day) {
            part.sky()->set_from_server(t, st, day);
        });
        _net->bolt_received.connect(part.weather_fx()->alive_token(),
                                    [&part, &world](int planet, int64_t id, glm::dvec3 dir, bool mine) {
                                        // A bolt for another planet is ignored. The index is read
                                        // when the bolt arrives, so the test follows a change of
                                        // planet.
                                        if (planet != world.blocks().planet_index()) return;
                                        part.weather_fx()->strike(dir, id, mine);
                                    });
    }

private:
    World& _world;
    Sfx* _sfx;
    Net* _net;
    engine::AudioDevice* _audio;
};

}  // namespace

SkyPart& link_sky(World& world, const WorldPartsSetup& setup) {
    return world.add_component(std::make_unique<SkyPart>(std::make_unique<SceneSkyHost>(world, setup)));
}
