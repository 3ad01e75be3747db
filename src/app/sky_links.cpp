#include "app/sky_links.h"
#include "app/storm_links.h"
#include "app/world_parts.h"

#include <memory>

#include "net/net.h"
#include "sky/sky.h"
#include "sky/sky_part.h"
#include "sky/weather_fx.h"
#include "world/world.h"
#include "world/world_blocks.h"

SkyPart& link_sky(World& world, const WorldPartsSetup& setup) {
    SkyPart& sky = world.add_component(std::make_unique<SkyPart>());
    sky.on_started = [&world, setup](SkyPart& part) {
        link_storm(world, *part.weather_fx(), setup.sfx, setup.net, setup.audio);
        if (!setup.net) return;
        Net& net = *setup.net;
        // Online, the sky follows the server's clock and shows its bolts.
        net.world_clock_received.connect(part.sky()->alive_token(), [&part](double t, double st, int64_t day) {
            part.sky()->set_from_server(t, st, day);
        });
        net.bolt_received.connect(part.weather_fx()->alive_token(),
                                  [&part, &world](int planet, int64_t id, glm::dvec3 dir, bool mine) {
                                      if (planet != world.blocks().planet_index()) return;
                                      part.weather_fx()->strike(dir, id, mine);
                                  });
    };
    return sky;
}
