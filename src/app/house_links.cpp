#include "app/house_links.h"
#include "app/cave_hero_link.h"
#include "app/scene_house_host.h"
#include "app/scene_sibling.h"
#include "app/world_parts.h"

#include <memory>

#include "houses/house_life.h"
#include "houses/house_net.h"
#include "houses/houses_part.h"
#include "net/net.h"
#include "player/player.h"
#include "sky/sky.h"
#include "sky/sky_part.h"
#include "ui/hud.h"
#include "world/world.h"

HousesPart& link_houses(World& world, const WorldPartsSetup& setup) {
    HousesPart& houses = world.add_component(std::make_unique<HousesPart>());
    // Cave life: the local hero, its sounds and the world's key in the age file.
    auto hero = std::make_shared<CaveHeroLink>(world);
    houses.cave.hero = [hero]() { return hero->current(); };
    houses.cave.world_key = setup.cave_world_key;
    houses.cave.sfx = setup.sfx;
    houses.cave.audio = setup.audio;
    houses.host = std::make_unique<SceneHouseHost>(world, setup.sfx, setup.audio);
    if (setup.net) {
        Net* net = setup.net;
        houses.net = [net] { return net->house_net; };
        houses.account = [net] { return net->account; };
        houses.nearest_body = [net](const glm::dvec3& at) -> std::optional<std::pair<glm::dvec3, int>> {
            const std::optional<ObjectNet::PlayerBody> b = static_cast<const ObjectNet*>(net)->nearest_body(at);
            if (!b) return std::nullopt;
            return std::make_pair(b->position, b->peer);
        };
    }
    // Offline push-to-talk serves only to call the cat within 25 m; the
    // HUD exists once the hero has started, a frame after the World.
    auto talk_linked = std::make_shared<bool>(false);
    world.add_frame_step(FrameStep::FAR_OBJECTS, [&world, &houses, talk_linked](double) {
        if (*talk_linked || !houses.house_life()) return;
        Player* p = scene_sibling<Player>(world, "Player");
        if (!p || !p->hud) return;
        *talk_linked = true;
        HouseLife* life = houses.house_life();
        p->hud->talk_switch.cat_listens = [life, p] {
            return life->cat_near(p->position_d(), HouseLife::VOICE_RANGE);
        };
    });
    return houses;
}

void link_cave_days(HousesPart& houses, SkyPart& sky) {
    SkyPart* s = &sky;
    houses.cave.game_day = [s]() { return s->sky() ? double(s->sky()->day) + s->sky()->time_of_day : 0.0; };
}
