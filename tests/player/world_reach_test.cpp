// What the hands' reach ray strikes on a real World: a wild mushroom, a
// placed lamp and another player's hit body under its figure, the nearest
// first, none behind a block or beyond the reach; a struck mushroom or lamp
// turns into a pickup, a struck figure asks for player damage.
#include "player/world_reach.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "items/drop_item.h"
#include "items/natural_pickups.h"
#include "items/pickup_scene.h"
#include "net/fake_avatar_link.h"
#include "net/net_avatar.h"
#include "props/placed_lamp.h"

namespace {

// The hero's eye 0.3 m over the grass at column I, looking level along +i:
// low enough for a lamp and a mushroom. Each thing laid is named by its kind
// and its distance in cells; a figure's peer id is that distance.
struct Field {
    PickupScene p;
    FakeAvatarLink link;
    WorldReach::Eye eye;
    std::unique_ptr<WorldReach> reach;
    std::vector<std::pair<std::string, Pickup*>> mushrooms;
    std::vector<std::pair<std::string, PlacedLamp*>> lamps;

    Field() {
        const glm::dvec3 g = PickupScene::ground(PickupScene::I, PickupScene::J);
        eye.position = g + glm::normalize(g) * 0.3;
        eye.forward = Geom::grid_axes(4, PickupScene::I + 0.5, PickupScene::J + 0.5)[0];
        reach = std::make_unique<WorldReach>(p.w, [this] { return eye; }, 6.0);
    }
    static glm::dvec3 ground(int di) { return PickupScene::ground(PickupScene::I + di, PickupScene::J); }
    void mushroom(int di) {
        auto* m = p.w.make_child<Mushroom>();
        m->set_place(ground(di));
        m->align_to_surface();
        mushrooms.push_back({"mushroom " + std::to_string(di), m});
    }
    void lamp(int di) {
        auto* l = p.w.make_child<PlacedLamp>();
        l->position = ground(di);
        l->align_to_surface();
        lamps.push_back({"lamp " + std::to_string(di), l});
    }
    void player(int di) {
        NetAvatar::Services sv;
        sv.link = &link;
        sv.physics = &p.w.physics();
        sv.load_models = false;
        auto* fig = static_cast<NetAvatar*>(p.w.add_child(std::make_unique<NetAvatar>(di, sv)));
        fig->setup("Боря", di);
        const glm::dvec3 feet = ground(di);
        fig->aim(feet, -eye.forward, glm::normalize(feet));
    }
    void wall(int di) { p.w.set_block_ijy(4, PickupScene::I + di, PickupScene::J, 62, Vox::STONE); }
    // One blow along the ray: what it struck ("" for nothing).
    std::string strike() {
        HandStrikeable* t = reach->mob_in_reach();
        if (!t) return "";
        t->take_damage(1.0, eye.position);
        std::vector<std::string> hit;
        for (const auto& [name, m] : mushrooms)
            if (m->picked()) hit.push_back(name);
        for (const auto& [name, l] : lamps)
            if (l->picked()) hit.push_back(name);
        for (const auto& [peer, dmg] : link.blows) hit.push_back("player " + std::to_string(peer));
        return hit.size() == 1 ? hit[0] : "struck " + std::to_string(hit.size());
    }
    int drops(ItemId item) const {
        int n = 0;
        for (engine::Node* c : p.w.children())
            if (auto* d = dynamic_cast<DropItem*>(c); d && d->item == item && !d->is_queued_for_deletion())
                n += d->count;
        return n;
    }
};

}  // namespace

TEST(WorldReach, a_blow_strikes_the_nearest_thing_under_the_ray_not_behind_a_block) {
    struct Case {
        const char* what;
        std::function<void(Field&)> lay;
        const char* struck;
    };
    const Case cases[] = {
        {"a wild mushroom", [](Field& f) { f.mushroom(3); }, "mushroom 3"},
        {"a placed lamp", [](Field& f) { f.lamp(3); }, "lamp 3"},
        {"another player's hit body", [](Field& f) { f.player(3); }, "player 3"},
        {"a mushroom before a player", [](Field& f) { f.player(4); f.mushroom(2); }, "mushroom 2"},
        {"a player before a mushroom", [](Field& f) { f.mushroom(4); f.player(2); }, "player 2"},
        {"a player beyond the reach", [](Field& f) { f.player(7); }, ""},
        {"a block before the player", [](Field& f) { f.wall(2); f.player(3); }, ""},
        {"a block before the mushroom", [](Field& f) { f.wall(2); f.mushroom(3); }, ""},
        {"a block before the lamp", [](Field& f) { f.wall(2); f.lamp(3); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Field f;
        c.lay(f);
        EXPECT_EQ(f.strike(), c.struck);
    }
}

TEST(WorldReach, a_struck_mushroom_or_lamp_becomes_a_pickup_and_leaves_the_ray) {
    {
        Field f;
        f.mushroom(3);
        ASSERT_EQ(f.strike(), "mushroom 3");
        EXPECT_EQ(f.drops(ItemIds::MUSHROOM), Mushroom::count_at(ItemIds::MUSHROOM, Field::ground(3)));
        f.p.frame();
        EXPECT_EQ(f.reach->mob_in_reach(), nullptr);
    }
    {
        Field f;
        f.lamp(3);
        ASSERT_EQ(f.strike(), "lamp 3");
        EXPECT_EQ(f.drops(ItemIds::LAMP), 1);
        f.p.frame();
        EXPECT_EQ(f.reach->mob_in_reach(), nullptr);
    }
}
