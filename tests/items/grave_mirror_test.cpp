// Mirrored graves: built once for an id on the active planet, given their
// owner and contents by the server, crumbled when the server says so; the
// hero's own grave is reached by the same id once the server knows it.
#include "items/grave_mirror.h"

#include <gtest/gtest.h>

#include "items/corpse.h"
#include "world/item_ids.h"
#include "items/pickup_scene.h"

using engine::NetDict;
using engine::NetValue;

namespace {

struct GraveScene : PickupScene {
    GraveMirror& graves = items.graves();
    glm::dvec3 at = ground(I + 2, J);
    glm::dvec3 up = glm::normalize(at);
    glm::dvec3 east = glm::normalize(glm::cross(glm::dvec3(0, 1, 0), up));
    Corpse* spawn(int64_t id, int planet = 0) { return graves.spawn_net_corpse(w, planet, id, at, east * 3.0, up); }
};

NetValue loot_of(std::initializer_list<std::pair<int64_t, int64_t>> entries) {
    NetDict d;
    for (const auto& [item, n] : entries) d.set(NetValue(item), NetValue(n));
    return NetValue(std::move(d));
}

}  // namespace

TEST(GraveMirror, one_grave_per_id_on_the_active_planet_with_owner_contents_and_removal) {
    GraveScene s;
    Corpse* c = s.spawn(41);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->net_id, 41);
    EXPECT_EQ(c->parent(), &s.w);
    EXPECT_NEAR(glm::length(glm::dvec3(c->basis[0])), 1.0, 1e-6);  // the axis from the row, normalised
    EXPECT_TRUE(c->body_enabled());  // placed before entering: its box stands where it lies
    EXPECT_EQ(s.spawn(41), nullptr);
    EXPECT_EQ(s.spawn(42, 3), nullptr);  // another planet
    EXPECT_EQ(s.all<Corpse>().size(), 1u);

    s.graves.net_corpse_info(s.w, 0, 41, "Вика", 12, 120.0);
    EXPECT_EQ(c->owner_name, "Вика");
    EXPECT_EQ(c->owner_acc, 12);
    s.graves.net_corpse_info(s.w, 2, 41, "Чужой", 13, 1.0);  // for another planet: not this grave
    EXPECT_EQ(c->owner_acc, 12);

    s.graves.net_corpse_items(s.w, 41, loot_of({{ItemIds::APPLE, 3}, {ItemIds::COPPER_WIRE, 2}}));
    EXPECT_EQ(c->loot, (Inventory{{ItemIds::APPLE, 3}, {ItemIds::COPPER_WIRE, 2}}));
    // One bad entry drops the whole list: the grave keeps what it showed.
    s.graves.net_corpse_items(s.w, 41, loot_of({{ItemIds::APPLE, 1}, {ItemIds::COPPER_WIRE, 0}}));
    EXPECT_EQ(c->loot, (Inventory{{ItemIds::APPLE, 3}, {ItemIds::COPPER_WIRE, 2}}));

    s.graves.remove_net_corpse(s.w, 41);
    EXPECT_TRUE(c->dissolving());
    EXPECT_EQ(s.graves.net_corpses.count(41), 0u);
    s.graves.remove_net_corpse(s.w, 41);  // gone already: nothing
    s.graves.net_corpse_items(s.w, 99, loot_of({{ItemIds::APPLE, 1}}));  // no such grave: nothing
}

TEST(GraveMirror, the_heros_own_grave_answers_to_its_id_and_a_planet_leave_forgets_mirrors) {
    GraveScene s;
    auto own = std::make_unique<Corpse>();
    own->net_id = 500;
    own->set_object_transform(s.at, glm::dmat3(s.east, s.up, glm::cross(s.east, s.up)));
    Corpse* mine = static_cast<Corpse*>(s.w.add_child(std::move(own)));
    EXPECT_EQ(s.spawn(500), nullptr);  // the server echoes it: no second grave
    s.graves.net_corpse_items(s.w, 500, loot_of({{ItemIds::APPLE, 2}}));
    EXPECT_EQ(mine->loot, (Inventory{{ItemIds::APPLE, 2}}));
    ASSERT_NE(s.spawn(501), nullptr);
    s.items.leave_planet(s.w);
    EXPECT_TRUE(s.graves.net_corpses.empty());
}

TEST(GraveMirror, loot_lists_with_a_bad_entry_are_refused_whole) {
    NetDict text_key;
    text_key.set(NetValue("12"), NetValue(1));
    NetDict real_count;
    real_count.set(NetValue(int64_t(ItemIds::APPLE)), NetValue(1.5));
    const struct {
        const char* name;
        NetValue loot;
        bool ok;
    } cases[] = {
        {"known items, counts 1..9999", loot_of({{ItemIds::APPLE, 9999}, {ItemIds::COPPER_WIRE, 1}}), true},
        {"empty", loot_of({}), true},
        {"a count of a million", loot_of({{ItemIds::APPLE, 1000000}}), false},
        {"a negative count", loot_of({{ItemIds::APPLE, -1}}), false},
        {"an unknown item", loot_of({{31337, 1}}), false},
        {"item 2^40", loot_of({{int64_t(1) << 40, 1}}), false},
        {"a text key", NetValue(text_key), false},
        {"a fractional count", NetValue(real_count), false},
        {"not a list", NetValue(3), false},
    };
    for (const auto& c : cases) EXPECT_EQ(GraveMirror::read_loot(c.loot).has_value(), c.ok) << c.name;
}
