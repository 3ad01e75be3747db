// panel_shots OUT_DIR: the hero on planet 0 with a full bag, and over the
// game the personal panel (bag.png), the crafting panel at the workbench
// (craft_table.png) and at a furnace with finished output (craft_furnace.png),
// a chest (chest.png) and the item card of rope (card.png). Exit code 1
// without a display.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "shot_rig/shot_rig.h"
#include "app/world_parts.h"
#include "engine/scene/window.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_tree.h"
#include "items/items.h"
#include "planet/vox.h"
#include "player/hero_life.h"
#include "player/hero_life.h"
#include "player/player.h"
#include "props/placed_prop.h"
#include "sky/solar_system.h"
#include "ui/hud.h"
#include "ui/item_card.h"
#include "ui/touch.h"
#include "world/chunk_pipeline.h"
#include "world/world.h"

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "panel_shots";
    std::filesystem::create_directories(out);
    std::unique_ptr<ShotRig> rig = ShotRig::open("panel_shots");
    if (!rig) return 1;
    engine::Window* window = &rig->window();
    engine::Renderer* renderer = &rig->renderer();
    engine::SceneTree& tree = rig->tree();
    const ShotRig::HeroScene scene = rig->hero_scene();
    World* world = scene.world;
    Player* hero = scene.hero;
    HUD* hud = scene.hud;

    auto settle = [&](int at_least) { rig->settle(*world, at_least); };
    auto shot = [&](const char* name) {
        settle(4);
        // The start-up notices would cover the panels: they run out first.
        for (int i = 0; i < 1200 && hud->notice_left() > 0.0; ++i) tree.frame(1.0 / 60.0);
        settle(2);
        renderer->render(tree.root(), window->size());
        const std::filesystem::path file = out / name;
        const bool ok = renderer->read_frame().save_png(file);
        std::printf("%s: %s\n", name, ok ? file.string().c_str() : "not written");
        return ok;
    };
    settle(60);
    hero->life().sleep.set_want_wake(false);

    // A bag of the things a settler carries after a few days.
    const ItemStack kit[] = {
        {Items::PICK_IRON, 1},  {Items::AXE_IRON, 1},     {Items::SHOVEL_IRON, 1}, {Vox::PLANKS, 75},
        {Vox::COBBLE, 120},     {Items::IRON_INGOT, 14},  {Items::COPPER_INGOT, 9}, {Items::CHARCOAL, 22},
        {Items::STICK, 18},     {Items::ROPE, 4},         {Items::APPLE, 6},       {Items::COOKED_CHICKEN, 3},
        {Items::POTATO, 11},    {Items::MUSH_BOROVIK, 5}, {Items::MUSH_MUHOMOR, 2}, {Items::FISH_CARP, 2},
        {Items::COPPER_WIRE, 6}, {Items::CHIP, 2},        {Vox::GLASS, 12},        {Vox::SAND, 30},
        {Items::BLASTER, 1},    {Items::SABER_BLUE, 1},   {Items::BUCKET_WATER, 1}, {Items::SAPLING, 3},
        {Items::EGG, 4},        {Items::DIAMOND, 1},
    };
    for (const ItemStack& st : kit) hero->inv.give(st.item, st.count);

    hero->controls().toggle_personal();
    int failures = shot("bag.png") ? 0 : 1;
    hero->controls().toggle_personal();

    hud->toggle_crafting(true, hero->inv.stations_near(), hero->inv.inventory, "table");
    hud->crafting().select_craft_cat(0);
    hud->crafting().select_recipe(14);  // rope from grass
    failures += shot("craft_table.png") ? 0 : 1;

    // The card of an item with a guide text, as the "?" of the bag opens it.
    hud->toggle_crafting(false, {}, hero->inv.inventory);
    hero->controls().toggle_personal();
    ItemCard::open(hud, Items::CHEST);
    failures += shot("card.png") ? 0 : 1;
    ItemCard::close_card();
    hero->controls().toggle_personal();

    // A furnace with finished output: the output box in the crafting panel's top row.
    auto furnace_node = std::make_unique<PlacedProp>();
    furnace_node->item = Vox::FURNACE;
    furnace_node->position = hero->position_d();
    PlacedProp* furnace = static_cast<PlacedProp*>(world->add_child(std::move(furnace_node)));
    furnace->bio = {{Vox::GLASS, 3}, {Vox::BRICK, 2}, {Items::IRON_INGOT, 4}};
    hud->toggle_crafting(true, hero->inv.stations_near(), hero->inv.inventory, "furnace");
    failures += shot("craft_furnace.png") ? 0 : 1;
    hud->toggle_crafting(false, {}, hero->inv.inventory);
    furnace->queue_free();

    // A chest beside the hero, half full.
    auto chest_node = std::make_unique<PlacedProp>();
    chest_node->item = Items::CHEST;
    chest_node->position = hero->position_d();
    PlacedProp* chest = static_cast<PlacedProp*>(world->add_child(std::move(chest_node)));
    chest->bio = {{Vox::COBBLE, 250}, {Vox::DIRT, 64}, {Items::IRON_INGOT, 40}, {Items::RATION, 6},
                  {Items::MUSHROOM, 9}, {Items::LAMP, 2},   {Items::SCANNER, 1},     {Items::HAZMAT, 1}};
    hero->life().toggle_pod_panel(chest);
    failures += shot("chest.png") ? 0 : 1;
    hero->life().toggle_pod_panel(nullptr);
    return failures ? 1 : 0;
}
