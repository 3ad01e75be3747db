// The crafting loop through the real hero: chop a log with the starting
// tools, make planks and a workbench, place it, make a shovel at it and dig
// grass with it.
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "items/contents.h"
#include "items/items.h"
#include "player/hero_hands.h"
#include "player/hero_scene.h"
#include "props/placed_prop.h"

namespace {

int recipe_of(ItemId out) {
    for (int k = 0;; ++k) {
        const Recipe* r = Items::recipe(k);
        if (!r) return -1;
        if (r->out == out) return k;
    }
}

// Turns the hero's view to the cell's centre and refreshes the target.
void look_at(HeroScene& s, const BlockCell& c) {
    Player& p = *s.player;
    const glm::dvec3 up = p.up_vector();
    const glm::dvec3 d = glm::normalize(Geom::block_center(c.face, c.i, c.j, c.y) - p.camera_position());
    glm::dvec3 flat = d - up * glm::dot(d, up);
    p.look().set_forward(glm::normalize(flat));
    p.look().set_pitch(std::asin(std::clamp(glm::dot(d, up), -1.0, 1.0)));
    p.update_target();
}

void hold(HeroScene& s, ItemId item) {
    Player& p = *s.player;
    p.inv.refresh_hotbar();
    p.inv.hotbar_pinned[0] = item;  // the belt shows only eight things
    p.inv.refresh_hotbar();
    for (int k = 0; k < int(p.inv.hotbar.size()); ++k)
        if (p.inv.hotbar[size_t(k)] == item) p.inv.select(k);
}

// Mines the aimed cell until it is air (at most `seconds`).
bool dig(HeroScene& s, const BlockCell& c, double seconds) {
    for (double t = 0.0; t < seconds; t += engine::SceneTree::PHYSICS_DT) {
        look_at(s, c);
        s.player->hands()->frame(engine::SceneTree::PHYSICS_DT, true, false);
        if (s.world->get_block_ijy(c.face, c.i, c.j, c.y) == Vox::AIR) return true;
    }
    return false;
}

}  // namespace

TEST(PropScenario, log_planks_workbench_shovel_and_grass) {
    // The scout starts with a wooden axe.
    HeroScene s(1, true, [](HeroScene& h) { h.save.current_hero = 8; });
    ASSERT_TRUE(s.run_until_idle());
    const BlockCell c = s.spawn_cell();
    const int top = c.y - 1;
    s.flatten(c, top);
    s.stand(c, top);
    ASSERT_NE(s.player->hands(), nullptr);
    Inventory& bag = s.player->inv.inventory;
    bag.erase(Vox::TABLE);  // this workbench is made here

    // Chop a log standing two cells ahead.
    // Chop two logs standing two cells ahead, the upper one first.
    const BlockCell log{c.face, c.i + 2, c.j, top + 1};
    const BlockCell upper{c.face, c.i + 2, c.j, top + 2};
    ASSERT_TRUE(s.world->set_block_ijy(log.face, log.i, log.j, log.y, Vox::LOG));
    ASSERT_TRUE(s.world->set_block_ijy(upper.face, upper.i, upper.j, upper.y, Vox::LOG));
    ASSERT_TRUE(s.run_until_idle());
    hold(s, Items::AXE_WOOD);
    ASSERT_TRUE(dig(s, upper, 30.0)) << (s.hud ? s.hud->notice() : std::string());
    ASSERT_TRUE(dig(s, log, 30.0)) << (s.hud ? s.hud->notice() : std::string());
    ASSERT_GE(Contents::count(bag, Vox::LOG), 2);

    // Planks and sticks by hand, then the workbench.
    ASSERT_TRUE(s.player->inv.try_craft(recipe_of(Vox::PLANKS)));
    ASSERT_TRUE(s.player->inv.try_craft(recipe_of(Vox::PLANKS)));
    ASSERT_TRUE(s.player->inv.try_craft(recipe_of(Items::STICK)));
    const int bench = recipe_of(Vox::TABLE);
    ASSERT_GE(bench, 0);
    bag[Vox::COBBLE] += 4;  // the bench's other input, from any stone dug earlier
    ASSERT_TRUE(s.player->inv.try_craft(bench));
    ASSERT_EQ(Contents::count(bag, Vox::TABLE), 1);

    // Place it on the floor where the log stood.
    hold(s, Vox::TABLE);
    look_at(s, {c.face, c.i + 2, c.j, top});
    s.player->hands()->use();
    PlacedProp* table = nullptr;
    for (engine::Node* n : s.world->children())
        if (auto* p = dynamic_cast<PlacedProp*>(n); p && p->item == Vox::TABLE) table = p;
    ASSERT_NE(table, nullptr) << s.player->inv.held_item() << " target "
                              << (s.player->look().target() ? s.player->look().target()->prev.y - top : -99) << " "
                              << (s.hud ? s.hud->notice() : std::string());
    EXPECT_EQ(table->cell, log);
    EXPECT_EQ(Contents::count(bag, Vox::TABLE), 0);

    // E on the workbench opens the crafting panel on it.
    look_at(s, log);
    ASSERT_TRUE(s.run_until_idle());  // the dug log's cell loses its old collision
    ASSERT_TRUE(s.player->controls().use_aimed_prop());
    EXPECT_EQ(s.player->controls().touched_station(), "table");
    if (s.hud) {
        EXPECT_TRUE(s.hud->crafting_open);
        s.player->controls().toggle_crafting();
    }

    // A shovel at the workbench. The recipe table has no wooden shovel: the
    // workbench's shovel is the iron one, of sticks and a metal fragment.
    ASSERT_TRUE(s.player->inv.try_craft(recipe_of(Items::STICK)));
    // A metal fragment from a wreck, known to the tech tree once found.
    bag[Items::METAL_FRAGMENT] += 1;
    s.player->inv.craft_state().mark_crafted(Items::METAL_FRAGMENT);
    const int shovel = recipe_of(Items::SHOVEL_IRON);
    ASSERT_GE(shovel, 0);
    ASSERT_TRUE(s.player->inv.stations_near().table);
    ASSERT_TRUE(s.player->inv.try_craft(shovel));
    ASSERT_EQ(Contents::count(bag, Items::SHOVEL_IRON), 1);

    // Dig grass with it.
    const BlockCell grass{c.face, c.i - 2, c.j, top};
    ASSERT_TRUE(s.world->set_block_ijy(grass.face, grass.i, grass.j, grass.y, Vox::GRASS));
    ASSERT_TRUE(s.run_until_idle());
    hold(s, Items::SHOVEL_IRON);
    EXPECT_TRUE(dig(s, grass, 10.0));
}
