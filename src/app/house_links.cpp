#include "app/house_links.h"
#include "app/scene_cave_world.h"
#include "app/scene_house_host.h"
#include "app/scene_sibling.h"
#include "app/world_parts.h"

#include <memory>

#include "houses/house_life.h"
#include "houses/house_net.h"
#include "houses/house_server_link.h"
#include "houses/houses_part.h"
#include "net/net.h"
#include "player/player.h"
#include "ui/hud.h"
#include "world/world.h"

namespace {

// The server's side of house life: the Net node's house layer, account and
// player bodies.
class NetHouseServer final : public HouseServerLink {
public:
    explicit NetHouseServer(Net& net) : _net(net) {}
    HouseNet* house_net() override { return _net.house_net; }
    int64_t account() const override { return _net.account; }
    std::optional<std::pair<glm::dvec3, int>> nearest_body(const glm::dvec3& at) const override {
        const std::optional<ObjectNet::PlayerBody> b = static_cast<const ObjectNet&>(_net).nearest_body(at);
        if (!b) return std::nullopt;
        return std::make_pair(b->position, b->peer);
    }

private:
    Net& _net;
};

// A house cat hears the hero's voice within its range.
class HeroCatListener final : public CatListener {
public:
    HeroCatListener(HouseLife& life, Player& hero) : _life(life), _hero(hero) {}
    bool cat_listens() const override { return _life.cat_near(_hero.position_d(), HouseLife::VOICE_RANGE); }

private:
    HouseLife& _life;
    Player& _hero;
};

}  // namespace

HousesPart& link_houses(World& world, const WorldPartsSetup& setup) {
    HousesPart& houses = world.add_component(std::make_unique<HousesPart>());
    // Cave life: the local hero, its sounds, the sky's days and the world's key in the age file.
    houses.set_cave_world(std::make_unique<SceneCaveWorld>(world, setup.cave_world_key));
    houses.cave.sfx = setup.sfx;
    houses.cave.audio = setup.audio;
    houses.host = std::make_unique<SceneHouseHost>(world, setup.sfx, setup.audio);
    if (setup.net) houses.set_server(std::make_unique<NetHouseServer>(*setup.net));
    // Offline push-to-talk serves only to call the cat within 25 m; the
    // HUD exists once the hero has started, a frame after the World.
    auto talk_linked = std::make_shared<bool>(false);
    world.add_frame_step(FrameStep::FAR_OBJECTS, [&world, &houses, talk_linked](double) {
        if (*talk_linked || !houses.house_life()) return;
        Player* p = scene_sibling<Player>(world, "Player");
        if (!p || !p->hud) return;
        *talk_linked = true;
        HouseLife* life = houses.house_life();
        p->hud->talk_switch.set_cat_listener(std::make_unique<HeroCatListener>(*life, *p));
    });
    return houses;
}
