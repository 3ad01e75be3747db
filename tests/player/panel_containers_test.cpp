// The container panel on the game's own containers under the real hero: a
// placed chest, the bioprinter pod and a grave all offer the container
// interface, so the panel puts into them and takes out of them.
#include <gtest/gtest.h>

#include "hero_scene.h"
#include "items/corpse.h"
#include "items/items.h"
#include "player/hero_life.h"
#include "props/bio_pod.h"
#include "props/placed_prop.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "ui/hud.h"
#include "../ui/hud_test_seam.h"

namespace {

struct PanelPatch {
    HeroScene s{1};
    PanelPatch() {
        EXPECT_TRUE(s.run_until_idle());
        s.player->life().sleep.set_want_wake(false);
        s.player->inv.inventory.clear();
        s.player->inv.refresh_hotbar();
    }
    template <class T>
    T* beside() {
        auto n = std::make_unique<T>();
        n->position = s.player->position_d();
        return static_cast<T*>(s.world->add_child(std::move(n)));
    }
};

}  // namespace

TEST(PanelContainers, a_placed_chest_takes_from_the_bag_and_gives_back) {
    PanelPatch p;
    auto* chest = p.beside<PlacedProp>();
    chest->item = Items::CHEST;
    p.s.player->inv.give(Vox::COBBLE, 5);
    p.s.player->life().toggle_pod_panel(chest);
    ASSERT_TRUE(p.s.hud->pod_open);
    EXPECT_EQ(p.s.hud->pod_panel().kind(), PodPanel::PodKind::BOX);
    p.s.hud->pod_panel().send_food(0);
    EXPECT_EQ(chest->bio[Vox::COBBLE], 1);
    EXPECT_EQ(Contents::count(p.s.player->inv.inventory, Vox::COBBLE), 4);
    p.s.hud->pod_panel().load_all();
    EXPECT_EQ(chest->bio[Vox::COBBLE], 5);
    EXPECT_EQ(p.s.hud->pod_panel().title()->text(), "Сундук · предметов: 5 · ячеек: 1/98 (по 100 в ячейке)");
    p.s.hud->pod_panel().take_back(0);
    EXPECT_EQ(Contents::count(p.s.player->inv.inventory, Vox::COBBLE), 1);
    p.s.hud->pod_panel().close();
    EXPECT_FALSE(p.s.hud->pod_open);
}

TEST(PanelContainers, the_pod_takes_food_as_biomass_and_a_grave_gives_its_loot) {
    PanelPatch p;
    Pod* pod = p.beside<Pod>();
    p.s.player->inv.give(Items::APPLE, 3);
    p.s.player->inv.give(Vox::COBBLE, 2);
    p.s.player->life().toggle_pod_panel(pod);
    ASSERT_EQ(p.s.hud->pod_panel().kind(), PodPanel::PodKind::BIOPOD);
    const std::vector<ItemStack> offer = p.s.hud->pod_panel().offer_stacks();
    ASSERT_EQ(offer.size(), 1u);
    EXPECT_EQ(offer[0].item, Items::APPLE);
    p.s.hud->pod_panel().send_food(0);
    EXPECT_EQ(pod->bio[Items::APPLE], 1);
    p.s.player->life().toggle_pod_panel(nullptr);

    auto grave_node = std::make_unique<Corpse>();
    Corpse& grave = *grave_node;
    grave.loot = {{Items::PICK_STONE, 1}, {Items::ROPE, 2}};
    grave.position = p.s.player->position_d();
    p.s.player->life().grave_made(grave);
    p.s.world->add_child(std::move(grave_node));
    p.s.player->life().toggle_pod_panel(&grave);
    ASSERT_EQ(p.s.hud->pod_panel().kind(), PodPanel::PodKind::GRAVE);
    const std::vector<ItemStack> loot = p.s.hud->pod_panel().inside_stacks();
    ASSERT_EQ(loot.size(), 2u);
    const ItemId first = loot[0].item;
    p.s.hud->pod_panel().take_back(0);
    EXPECT_EQ(Contents::count(p.s.player->inv.inventory, first), 1);
}

// The output box of a furnace under the real hero. "Забрать всё" is pressable
// only while the box shows something; when the output was emptied after the
// box was drawn (online, by the server's new contents), the press reaches the
// hero, who says there is nothing to take. The recycler's take button goes
// straight to the hero and says the same over an empty output.
TEST(PanelContainers, taking_station_output_under_the_real_hero) {
    PanelPatch p;
    HUD& hud = *p.s.hud;
    auto* furnace = p.beside<PlacedProp>();
    furnace->item = Vox::FURNACE;
    furnace->bio = {{Items::IRON_INGOT, 2}};
    hud.toggle_crafting(true, p.s.player->inv.stations_near(), p.s.player->inv.inventory, "furnace");
    ASSERT_TRUE(hud.crafting_open);
    ASSERT_FALSE(hud.crafting().out_button()->disabled);
    hud.crafting().take_station_out();
    EXPECT_EQ(HudTestSeam::notice(hud)->text(), "Забрано готового: 2");
    EXPECT_EQ(Contents::count(p.s.player->inv.inventory, Items::IRON_INGOT), 2);
    EXPECT_TRUE(hud.crafting().out_button()->disabled) << "nothing left to take";

    furnace->bio = {{Items::IRON_INGOT, 1}};
    hud.crafting().refresh_station_out();
    ASSERT_FALSE(hud.crafting().out_button()->disabled);
    furnace->bio.clear();
    const std::string before = HudTestSeam::notice(hud)->text();
    hud.crafting().take_station_out();
    EXPECT_EQ(HudTestSeam::notice(hud)->text(), before) << "an empty output box says nothing";
    EXPECT_EQ(Contents::count(p.s.player->inv.inventory, Items::IRON_INGOT), 2);
    hud.toggle_crafting(false, p.s.player->inv.stations_near(), p.s.player->inv.inventory, "furnace");

    auto* recycler = p.beside<PlacedProp>();
    recycler->item = Items::RECYCLER;
    p.s.player->life().toggle_pod_panel(recycler);
    ASSERT_TRUE(hud.pod_open);
    ASSERT_EQ(hud.pod_panel().kind(), PodPanel::PodKind::RECYCLER);
    hud.pod_panel().load_all();
    EXPECT_EQ(HudTestSeam::notice(hud)->text(), "Забирать пока нечего");
}
