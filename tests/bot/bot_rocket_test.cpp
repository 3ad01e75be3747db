// An explorer on the real hero of a headless game scene, whose house plan
// has its pad cell on the cobble slab: through its own ladder it crafts the
// launch pad and sets it down with the hero's place action, crafts the
// rocket parts at the table from the metal in its bag, loads them through
// the pad's container window and uses the full pad until the ship stands.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot_builder_test_seam.h"
#include "bot/bot_house.h"
#include "engine/core/log.h"
#include "items/items.h"
#include "items/ship_stages.h"
#include "planet/geom.h"
#include "player/hero_scene.h"
#include "props/placed_prop.h"
#include "sky/ship.h"
#include "sky/ship_frame.h"
#include "offline_bot.h"
#include "scene_sandbox.h"
#include "bot_test_seam.h"
#include "user_dir.h"

namespace {

struct Rocket : ::testing::Test, SceneSandbox {
    Rocket() : SceneSandbox("bot_rocket", Clock::STILL) {}
    void SetUp() override {
        ASSERT_TRUE(land());
        scene.flatten(base, top, 18);
        bot = add_offline_bot(scene, "Ракетчик", "explorer", user, 5);
        scene.stand(base, top);
        ASSERT_TRUE(run(120, [&] { return bot->started(); }));
        // The house stands (its site in the ground layer, so the slab's
        // cobble is that layer and the pad cell lies 4 m from the hero).
        BotBuilderTestSeam::kit(bot->builder()).skip();
        BotBuilderTestSeam::set_site(bot->builder(), GridCell{base.face, base.i - 12, base.j - 1, top});
        for (const PlanBlock& b : bot->builder().home().blocks)
            if (b.block == Vox::COBBLE && b.cell.y == top) scene.world->set_block_ijy(b.cell.face, b.cell.i, b.cell.j, top, Vox::COBBLE);
        bot->job = "role";
        // The garden's turn is not due while the rocket is made.
        BotTestSeam::garden_next(*bot) = 1.0e9;
        bot->enter("rest");
    }
    std::string tail() const {
        std::string out;
        for (size_t k = lines.size() > 30 ? lines.size() - 30 : 0; k < lines.size(); ++k) out += lines[k] + "\n";
        return out;
    }
    PlacedProp* find(ItemId item) const {
        for (engine::Node* n : scene.world->children())
            if (auto* p = dynamic_cast<PlacedProp*>(n); p && p->item == item && !p->is_queued_for_deletion()) return p;
        return nullptr;
    }
    void table_at(int di, int dj, int item = Vox::TABLE) {
        const glm::dvec3 where = Geom::block_center(base.face, base.i + di, base.j + dj, top + 1);
        auto* p = scene.world->make_child<PlacedProp>();
        p->position = where;
        p->setup(item);
        p->set_cell(Geom::block_at(where + glm::normalize(where) * 0.5));
        p->align_to_surface();
    }
};

}  // namespace

TEST_F(Rocket, an_explorer_makes_its_pad_crafts_and_loads_the_four_stages_and_the_ship_stands_on_it) {
    table_at(1, 3);
    // The metal and stone of the pad and all four stages, and the recipes
    // its earlier work opened.
    const std::pair<ItemId, int> bag[] = {{Vox::STONE_BRICK, 16}, {Vox::METAL_BLOCK, 4}, {ItemIds::IRON_INGOT, 60},
                                          {ItemIds::COPPER_INGOT, 8}, {Vox::PLANKS, 12},   {ItemIds::CHIP, 2},
                                          {Vox::GLASS, 2}};
    for (const auto& [item, n] : bag) scene.player->inv.give(item, n);
    for (ItemId done : {ItemId(Vox::METAL_BLOCK), ItemIds::IRON_INGOT, ItemIds::CHIP, ItemIds::GOLD_INGOT})
        scene.player->inv.craft_state().mark_crafted(done);
    const auto cell = BotTestSeam::pad_cell(*bot);
    ASSERT_TRUE(cell);
    ASSERT_EQ(find(ItemIds::LAUNCH_PAD), nullptr);

    ASSERT_TRUE(run(60 * 300, [&] { return BotTestSeam::rocket_ready(*bot); })) << bot->state << "\n" << tail();
    PlacedProp* pad = find(ItemIds::LAUNCH_PAD);
    ASSERT_NE(pad, nullptr);
    EXPECT_LT(glm::distance(pad->position, BotHouse::floor_point(*cell)), 1.0);
    for (const char* line : {"сделал космодром", "поставил: Космодром", "сделал для ракеты: Двигатель",
                             "сделал для ракеты: Топливный бак", "сделал для ракеты: Обшивка корпуса",
                             "сделал для ракеты: Навикомпьютер", "собрано этапов: 4 из 4",
                             "ОТЧЁТ: ракета собрана и стоит на старте!"})
        EXPECT_TRUE(said(line)) << line << "\n" << tail();
    // The window a load opened is shut again, and the parts left the bag.
    EXPECT_FALSE(scene.player->hud && scene.player->hud->pod_open);
    for (ItemId part : {ItemIds::ENGINE, ItemIds::TANK, ItemIds::HULL_PLATE, ItemIds::NAVCOMP, ItemId(Vox::GLASS)})
        EXPECT_EQ(bot->crafter().count(part), 0) << Items::name_of(part);
    Ship* built = BotTestSeam::my_ship(*bot);
    ASSERT_NE(built, nullptr);
    EXPECT_LT(glm::distance(built->pos(), pad->position), 4.0);
}

TEST_F(Rocket, a_part_load_shuts_the_window_and_the_shortfall_of_the_rest_is_told) {
    // Only the pad, the first stage's engines and the cabin's glass: the pad
    // goes down, both go in, and the window closes with three stages open.
    scene.player->inv.give(ItemIds::LAUNCH_PAD, 1);
    scene.player->inv.give(ItemIds::ENGINE, 2);
    scene.player->inv.give(Vox::GLASS, 2);
    ASSERT_TRUE(run(60 * 60, [&] { return said("погрузил детали"); })) << bot->state << "\n" << tail();
    EXPECT_TRUE(said("собрано этапов: 1 из 4")) << tail();
    PlacedProp* pad = find(ItemIds::LAUNCH_PAD);
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->bio[ItemIds::ENGINE], 2);
    EXPECT_EQ(pad->bio[Vox::GLASS], 2);
    EXPECT_EQ(bot->crafter().count(ItemIds::ENGINE), 0);
    scene.frames(10);
    EXPECT_FALSE(scene.player->hud && scene.player->hud->pod_open);
    // The rest in raw metal: tanks 2, plates 8, the computer 1 (31 iron, 3
    // copper) less the iron the hero's bag starts with, and gold to open the
    // computer's recipe; the pad stands, so no iron for it.
    const int iron = bot->crafter().count(ItemIds::IRON_INGOT) + bot->crafter().count(Vox::IRON_ORE) +
                     bot->crafter().count(ItemIds::METAL_FRAGMENT) / 3;
    const int copper = bot->crafter().count(ItemIds::COPPER_INGOT) + bot->crafter().count(Vox::COPPER_ORE);
    ASSERT_TRUE(run(60 * 10, [&] { return said("ракете не хватает"); })) << bot->state << "\n" << tail();
    EXPECT_TRUE(said(engine::strf("ракете не хватает: железа %d, меди %d, микросхем 2, золота", 31 - iron,
                                    3 - copper)))
        << tail();
    EXPECT_FALSE(said("сделал космодром"));
}

TEST_F(Rocket, fragments_beyond_the_pad_s_are_smelted_into_iron_and_the_kept_ones_become_its_metal_blocks) {
    table_at(1, 3);
    table_at(-1, 3, Vox::FURNACE);
    // No pad and no metal block yet: twelve fragments are kept for the four
    // blocks, so of eighteen two ingots' worth go into the furnace.
    scene.player->inv.inventory.clear();
    const std::pair<ItemId, int> bag[] = {{ItemIds::METAL_FRAGMENT, 18}, {Vox::LOG, 4}, {Vox::STONE_BRICK, 16},
                                          {ItemIds::IRON_INGOT, 4}};
    for (const auto& [item, n] : bag) scene.player->inv.give(item, n);
    // Its house's furnace was made at the table: smelting is open.
    scene.player->inv.craft_state().mark_crafted(Vox::FURNACE);
    ASSERT_TRUE(run(60 * 120, [&] { return said("сделал космодром"); })) << bot->state << "\n" << tail();
    EXPECT_TRUE(said("заложил в печь: 2")) << tail();
    const PlacedProp* furnace = find(Vox::FURNACE);
    ASSERT_NE(furnace, nullptr);
    int iron = 0;
    for (const PlacedProp::SmeltJob& j : furnace->smelt_jobs) iron += j.out == ItemIds::IRON_INGOT ? j.count : 0;
    EXPECT_EQ(iron, 2);
    // The twelve kept back were the pad's four metal blocks, made after the
    // smelting; the pad took them and the bag's four ingots.
    const auto at = [this](const std::string& text) {
        for (size_t k = 0; k < lines.size(); ++k)
            if (lines[k].find(text) != std::string::npos) return k;
        return lines.size();
    };
    EXPECT_LT(at("заложил в печь"), at("сделал «Металлический блок»")) << tail();
    EXPECT_EQ(bot->crafter().count(ItemIds::METAL_FRAGMENT), 0);
    EXPECT_EQ(bot->crafter().count(Vox::METAL_BLOCK), 0);
    EXPECT_EQ(bot->crafter().count(ItemIds::IRON_INGOT), 0);
}

TEST_F(Rocket, the_pad_s_missing_glass_is_smelted_only_while_the_explorer_works_its_rocket) {
    // No pad yet: the cabin's two panes count beside the house's own.
    BotBuilder& b = bot->builder();
    const int at_role = BotBuilderTestSeam::glass_wanted(b);
    bot->job = "house";
    EXPECT_EQ(at_role - BotBuilderTestSeam::glass_wanted(b), 2);
    bot->job = "role";
    BotTestSeam::rocket_ready(*bot) = true;
    EXPECT_EQ(at_role - BotBuilderTestSeam::glass_wanted(b), 2);
}

TEST_F(Rocket, a_pilot_standing_on_the_full_pad_backs_out_of_the_hull_before_the_ship_rises) {
    const auto cell = BotTestSeam::pad_cell(*bot);
    ASSERT_TRUE(cell);
    const glm::dvec3 where = BotHouse::floor_point(*cell);
    auto* pad = scene.world->make_child<PlacedProp>();
    pad->position = where;
    pad->setup(ItemIds::LAUNCH_PAD);
    pad->set_cell(Geom::block_at(where + glm::normalize(where) * 0.5));
    pad->align_to_surface();
    for (const ShipStage& s : ShipStages::stages())
        for (const ItemCount& c : s.need_list()) pad->bio[c.item] += c.count;
    ASSERT_GE(ShipStages::pad_stage(pad->bio), ShipStages::STAGE_COUNT);
    // On the pad's own column, where the hull will stand.
    scene.stand(BlockCell{cell->face, cell->i, cell->j, top}, top);
    const glm::dvec3 up = glm::normalize(where);
    auto flat_off = [&] {
        const glm::dvec3 off = scene.player->position_d() - where;
        return glm::length(off - up * glm::dot(off, up));
    };
    ASSERT_LT(flat_off(), 1.0);

    ASSERT_TRUE(run(60 * 60, [&] { return BotTestSeam::rocket_ready(*bot); })) << bot->state << "\n" << tail();
    ASSERT_NE(BotTestSeam::my_ship(*bot), nullptr);
    EXPECT_GE(flat_off(), ShipFrame::R_OUT + ShipFrame::BODY_R) << "shut in the hull";
    // And from outside it walks round to the ramp and up into the seat.
    EXPECT_TRUE(run(60 * 90, [&] { return said("ОТЧЁТ: сел в кресло пилота"); })) << bot->state << "\n" << tail();
}
