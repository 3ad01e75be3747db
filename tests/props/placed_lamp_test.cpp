/*
 * Checks that a kerosene lamp can be collected only once, however often it is struck. Online the
 * first blow hides it and sends one request, leaving the pickup to the server; offline it drops
 * the pickup itself.
 */
#include "props/placed_lamp.h"

#include "engine/render/light_3d.h"
#include "items/drop_item.h"
#include "props/prop_fixture.h"

namespace {

PlacedLamp* lamp_in(PropScene& s) {
    auto* l = s.world->make_child<PlacedLamp>();
    l->services = &s.services;
    l->position = Geom::block_center(4, 2176, 2176, 65) - glm::dvec3(0.0, 0.0, 0.5);
    // The position comes first because the turn depends on where on the planet the lamp stands.
    l->align_to_surface();
    return l;
}

int lamp_drops(World& w) {
    int n = 0;
    for (engine::Node* c : w.children())
        if (auto* d = dynamic_cast<DropItem*>(c); d && d->item == ItemIds::LAMP) n += d->count;
    return n;
}

}  // namespace

TEST(KeroseneLamp, struck_twice_online_asks_once_and_offline_drops_one_lamp) {
    PropScene online;
    online.go_online();
    PlacedLamp* a = lamp_in(online);
    a->net_id = 31;
    a->take_damage(1.0, {});
    a->take_damage(1.0, {});
    EXPECT_EQ(online.net.sent, std::vector<std::string>{"lamp_take 31"});
    EXPECT_FALSE(a->object_shown());
    EXPECT_EQ(lamp_drops(*online.world), 0);

    PropScene offline;
    PlacedLamp* b = lamp_in(offline);
    EXPECT_NE(b->body(), engine::NO_BODY);
    EXPECT_TRUE(b->light()->is_in_group("world_fire_light"));
    b->take_damage(1.0, {});
    b->take_damage(1.0, {});
    EXPECT_EQ(lamp_drops(*offline.world), 1);
}
