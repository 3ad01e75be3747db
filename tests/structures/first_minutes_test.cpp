// A new offline world played through the real game scene, as a newcomer
// would: wake in the crash site's pod, take the sharp stone lying beside it,
// read the note, fell a tree with the stone, make planks and sticks, set up
// the workbench from the bag, cut an ingot into fragments, make the shovel
// and dig the first block of the ground.
#include <gtest/gtest.h>

#include <algorithm>

#include "items/contents.h"
#include "items/items.h"
#include "items/natural_pickups.h"
#include "items/recipe_table.h"
#include "items/drop_item.h"
#include "player/hero_scene.h"
#include "player/pod_access.h"
#include "props/bio_pod.h"
#include "structures/log_note.h"
#include "structures/first_steps.h"



using namespace first_steps;

namespace {

// The crash site's note (the ruins' notes have indices 3 to 5).
LogNote* capsule_note(World& w) {
    for (engine::Node* n : w.children())
        if (auto* l = dynamic_cast<LogNote*>(n); l && !l->is_queued_for_deletion() && l->log_index == 0) return l;
    return nullptr;
}

}  // namespace

TEST(FirstMinutes, from_the_pod_to_the_first_dug_ground) {
    HeroScene s(2, true, [](HeroScene& h) { h.world->wreck_placed = false; });
    Player& hero = *s.player;
    // Waking: the site is laid once the landing ground exists.
    BeachStone* stone = nullptr;
    for (int k = 0; k < 20000 && !(stone = child_of<BeachStone>(*s.world)); ++k) s.frame();
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(Contents::count(hero.inv.inventory, Vox::TABLE), 2);  // the kit's and the one in the bag
    for (int k = 0; k < 60 * 12 && (hero.life().sleep.want_wake() || hero.life().sleep.waking()); ++k) s.frame();
    ASSERT_FALSE(hero.life().sleep.waking());
    EXPECT_EQ(Contents::count(hero.inv.inventory, Items::SHARP_STONE), 0);
    EXPECT_EQ(Contents::count(hero.inv.inventory, Items::SHOVEL_IRON) + Contents::count(hero.inv.inventory, Items::SHOVEL_WOOD), 0);
    int frames = 0;
    auto step = [&](int n) {
        s.frames(n);
        frames += n;
    };

    // Walk into the stone, then the note.
    auto walk_into = [&](const glm::dvec3& p) {
        hero.set_position_d(p + glm::normalize(p) * 0.95);
        hero.velocity = glm::dvec3(0.0);
        step(20);
    };
    walk_into(stone->place);
    EXPECT_EQ(Contents::count(hero.inv.inventory, Items::SHARP_STONE), 1);
    LogNote* note = capsule_note(*s.world);
    ASSERT_NE(note, nullptr);
    const std::string note_text = note->text();
    walk_into(note->place);
    EXPECT_EQ(std::count(hero.journal.begin(), hero.journal.end(), note_text), 1);
    EXPECT_EQ(capsule_note(*s.world), nullptr);

    // A trunk within reach of the landing: felled with the sharp stone.
    ASSERT_TRUE(s.run_until_idle());
    const BlockCell at = Geom::block_at(hero.position_d());
    const std::optional<TrunkSpot> spot = find_trunk(*s.world, at, 30);
    ASSERT_TRUE(spot.has_value()) << "no tree near the landing";
    s.stand(spot->stand, spot->stand.y);
    frames += 30;
    select_item(hero, Items::SHARP_STONE);
    hero.look().set_forward(spot->along);
    hero.look().set_pitch(-0.35);
    hero.apply_basis();
    hero.update_target();
    ASSERT_TRUE(hero.look().target().has_value());
    ASSERT_TRUE(Vox::is_log(s.world->get_block_ijy(hero.look().target()->block.face, hero.look().target()->block.i,
                                                   hero.look().target()->block.j, hero.look().target()->block.y)));
    ASSERT_TRUE(dig_aimed(s, 60 * 10));
    step(5);
    const int logs = Contents::count(hero.inv.inventory, Vox::LOG) + Contents::count(hero.inv.inventory, Vox::BIRCH_LOG) +
                     Contents::count(hero.inv.inventory, Vox::ASPEN_LOG) + Contents::count(hero.inv.inventory, Vox::SPRUCE_LOG);
    ASSERT_GE(logs, 1);

    // Planks and sticks by hand.
    int planks_row = -1;
    for (const ItemId log : {Vox::LOG, Vox::BIRCH_LOG, Vox::ASPEN_LOG, Vox::SPRUCE_LOG})
        if (Contents::count(hero.inv.inventory, log) > 0)
            for (size_t k = 0; k < RecipeTable::recipes().size(); ++k)
                if (RecipeTable::recipes()[k].in[0].item == log && RecipeTable::recipes()[k].station == Station::HAND)
                    planks_row = int(k);
    ASSERT_GE(planks_row, 0);
    ASSERT_TRUE(hero.inv.try_craft(planks_row));
    ASSERT_TRUE(hero.inv.try_craft(recipe_of(Items::STICK, Station::HAND)));
    EXPECT_GE(Contents::count(hero.inv.inventory, Items::STICK), 2);

    // The workbench from the bag, set on the ground before the hero.
    select_item(hero, Vox::TABLE);
    hero.look().set_pitch(-1.2);
    hero.apply_basis();
    hero.update_target();
    ASSERT_TRUE(hero.look().target().has_value());
    s.input.push(engine::InputEvent::button_event(engine::MouseButton::RIGHT, true));
    step(1);
    s.input.push(engine::InputEvent::button_event(engine::MouseButton::RIGHT, false));
    step(2);
    ASSERT_TRUE(hero.inv.stations_near().table);

    // An ingot cut into fragments; a fragment and two sticks make the shovel.
    ASSERT_TRUE(hero.inv.try_craft(recipe_of(Items::METAL_FRAGMENT, Station::TABLE)));
    ASSERT_TRUE(hero.inv.try_craft(recipe_of(Items::SHOVEL_IRON, Station::TABLE)));
    ASSERT_EQ(Contents::count(hero.inv.inventory, Items::SHOVEL_IRON), 1);

    // The first block of the ground: the shovel dragged onto the belt's
    // last slot (as the bag panel does), then straight down under the feet.
    hero.inv.pin_to_slot(7, Items::SHOVEL_IRON);
    select_item(hero, Items::SHOVEL_IRON);
    hero.look().set_pitch(-1.5);
    hero.apply_basis();
    hero.update_target();
    ASSERT_TRUE(hero.look().target().has_value());
    const int dirt_before = Contents::count(hero.inv.inventory, Vox::DIRT);
    ASSERT_TRUE(dig_aimed(s, 60 * 5));
    EXPECT_EQ(Contents::count(hero.inv.inventory, Vox::DIRT), dirt_before + 1);
    EXPECT_LT(frames, 60 * 60 * 15);  // within the first quarter hour
}

// A world saved right after its site was laid and loaded again: the pod
// comes back from the save, and nothing of the site is laid a second time.
TEST(FirstMinutes, a_loaded_world_lays_no_second_site) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("lv_first_minutes_" + std::to_string(::getpid()));
    Save slots(dir);
    slots.current_slot = slots.new_slot("Проба");
    int tables = 0;
    {
        HeroScene s(1, true, [](HeroScene& h) { h.world->wreck_placed = false; });
        for (int k = 0; k < 20000 && !child_of<BeachStone>(*s.world); ++k) s.frame();
        ASSERT_NE(child_of<BeachStone>(*s.world), nullptr);
        ASSERT_NE(PodAccess::find_pod_anywhere(s.world), nullptr);
        tables = Contents::count(s.player->inv.inventory, Vox::TABLE);
        ASSERT_TRUE(slots.save_game(s.world, s.player, s.world->parent()->find_child("SolarSystem"), nullptr));
    }
    HeroScene s(1, true, [&slots](HeroScene& h) {
        h.world->wreck_placed = false;  // as in a new scene: the save sets it
        h.settings.set_v("load_on_start", true);
        h.player->save = &slots;
    });
    s.frames(600);
    ASSERT_TRUE(s.world->wreck_placed);
    int pods = 0;
    for (engine::Node* n : s.world->children()) pods += dynamic_cast<Pod*>(n) != nullptr;
    EXPECT_EQ(pods, 1);
    EXPECT_EQ(capsule_note(*s.world), nullptr);
    EXPECT_EQ(Contents::count(s.player->inv.inventory, Vox::TABLE), tables);
    int scanners = 0;
    for (engine::Node* n : s.world->children())
        if (auto* d = dynamic_cast<DropItem*>(n); d && d->item == ItemIds::SCANNER) ++scanners;
    EXPECT_LE(scanners, 1);  // the saved drop at most, never a new one
    std::filesystem::remove_all(dir);
}
