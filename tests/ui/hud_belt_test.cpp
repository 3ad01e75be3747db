// The belt, the item cell, the point test and the performance overlay.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/renderer.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/texture_rect.h"
#include "items/items.h"
#include "planet/vox.h"
#include "ui/hud_fixture.h"
#include "hud_test_seam.h"

namespace {

// These helpers find the parts of a cell by child name. The cast gives null when the child has
// another type, and count_of dereferences its result at once, so it may only be given a cell that
// has a Count label.
engine::TextureRect* icon_of(engine::Control* cell) { return dynamic_cast<engine::TextureRect*>(cell->find_child("Icon")); }
engine::ColorRect* swatch_of(engine::Control* cell) { return dynamic_cast<engine::ColorRect*>(cell->find_child("Swatch")); }
engine::ColorRect* wear_of(engine::Control* cell) { return dynamic_cast<engine::ColorRect*>(cell->find_child("Wear")); }
std::string count_of(engine::Control* cell) { return dynamic_cast<engine::Label*>(cell->find_child("Count"))->text(); }
// The selected slot is recognised by its style alone: a red channel above 0.5 counts as the light
// look.
bool is_light(engine::Panel* slot) { return slot->style.fill.r > 0.5f; }
// Top left pixel of the tile drawn for a block face: the tile's column and row times the tile
// size. An icon's region starts there, so comparing origins tells which face is shown.
glm::vec2 tile_origin(int block, int face) {
    return glm::vec2(Vox::tile_coords(Vox::tile_for(block, face)) * Vox::TILE_PX);
}

}  // namespace

TEST(HudBelt, the_selection_is_clamped_to_the_belt_and_names_the_held_item) {
    HudScene s;
    const std::vector<ItemId> belt = {Vox::STONE, Items::PICK_IRON, Vox::GRASS};
    // Index 5 lies past a belt of three, so it is clamped to 2, the grass. The loop also checks
    // that no other slot stays light.
    s.hud->set_selected(5, belt, {{Vox::STONE, 3}, {Items::PICK_IRON, 1}, {Vox::GRASS, 2}});
    for (int i = 0; i < HUD::BELT_SLOTS; ++i) EXPECT_EQ(is_light(HudTestSeam::slots(*s.hud)[size_t(i)]), i == 2) << i;
    EXPECT_EQ(HudTestSeam::name_label(*s.hud)->text(), std::string(Items::name_of(Vox::GRASS)));
    // An empty belt has no last item to clamp to, so the selection lands on slot 0, and the name
    // and icon left by the earlier belt must be cleared.
    s.hud->set_selected(3, {}, {});
    EXPECT_TRUE(is_light(HudTestSeam::slots(*s.hud)[0]));
    EXPECT_EQ(HudTestSeam::name_label(*s.hud)->text(), "");
    EXPECT_EQ(icon_of(HudTestSeam::slots(*s.hud)[0])->texture(), nullptr);
}

TEST(HudBelt, counts_are_one_bag_stack_at_most_and_a_single_item_shows_1) {
    HudScene s;
    // The 75 stones are more than one stack, so the slot shows 60. The -1 is a gap in the belt.
    // The pick is on the belt but missing from the counts, which gives an empty text and not a 0.
    s.hud->set_selected(0, {Vox::STONE, Vox::GRASS, -1, Items::PICK_IRON}, {{Vox::STONE, 75}, {Vox::GRASS, 1}});
    EXPECT_EQ(count_of(HudTestSeam::slots(*s.hud)[0]), "60");
    EXPECT_EQ(count_of(HudTestSeam::slots(*s.hud)[1]), "1");
    EXPECT_EQ(count_of(HudTestSeam::slots(*s.hud)[2]), "");
    EXPECT_EQ(count_of(HudTestSeam::slots(*s.hud)[3]), "") << "none in the bag";
    // A loose cell follows another rule than a belt slot: a count of 1 is left blank here, while
    // the belt writes it out.
    engine::Panel* cell = s.hud->make_cell(HudTestSeam::root(*s.hud), 44);
    s.hud->fill_cell(cell, Vox::GRASS, 1);
    EXPECT_EQ(count_of(cell), "");
    s.hud->fill_cell(cell, Vox::GRASS, 7);
    EXPECT_EQ(count_of(cell), "7");
}

TEST(HudBelt, a_block_shows_its_side_on_the_belt_and_its_top_in_a_cell) {
    HudScene s;
    // Face 0 is the side and face 2 the top. If both shared one tile, the comparisons below would
    // pass whichever face was drawn.
    ASSERT_NE(tile_origin(Vox::GRASS, 0), tile_origin(Vox::GRASS, 2)) << "grass needs distinct side and top tiles";
    s.hud->set_selected(0, {Vox::GRASS}, {{Vox::GRASS, 4}});
    ASSERT_TRUE(icon_of(HudTestSeam::slots(*s.hud)[0])->region());
    EXPECT_EQ(icon_of(HudTestSeam::slots(*s.hud)[0])->region()->position, tile_origin(Vox::GRASS, 0));
    engine::Panel* cell = s.hud->make_cell(HudTestSeam::root(*s.hud), 44);
    s.hud->fill_cell(cell, Vox::GRASS, 4);
    EXPECT_EQ(icon_of(cell)->region()->position, tile_origin(Vox::GRASS, 2));
    EXPECT_FALSE(swatch_of(cell)->visible);
    // An item with neither sprite nor tile shows its colour; a gap clears everything.
    s.hud->fill_cell(cell, 99999, 3);
    EXPECT_TRUE(swatch_of(cell)->visible);
    EXPECT_EQ(icon_of(cell)->texture(), nullptr);
    s.hud->fill_cell(cell, -1, 3);
    EXPECT_FALSE(swatch_of(cell)->visible);
    EXPECT_EQ(count_of(cell), "");
    // Each cell has its own style: changing one leaves the others alone.
    engine::Panel* other = s.hud->make_cell(HudTestSeam::root(*s.hud), 44);
    cell->style.fill = {1, 0, 0, 1};
    EXPECT_NE(other->style.fill, cell->style.fill);
}

TEST(HudBelt, wear_and_charge_bars) {
    HudScene s;
    // Full durability and the shots per cell come from the item tables, so the expected fills
    // follow the data. Full must be above zero because the half worn case divides by it.
    const int full = Items::durability_of(Items::PICK_IRON);
    ASSERT_GT(full, 0);
    const WeaponRow* blaster = Items::weapon(Items::BLASTER);
    ASSERT_NE(blaster, nullptr);
    struct Case {
        const char* what;
        ItemId item;
        int left;
        bool shown;
        float fill;
        glm::vec3 colour;
    };
    const Case cases[] = {
        {"unworn tool: full and green", Items::PICK_IRON, full, true, 1.0f, {0.3f, 0.88f, 0.36f}},
        {"half worn: half and yellow", Items::PICK_IRON, full / 2, true, float(full / 2) / float(full), {0.98f, 0.84f, 0.2f}},
        {"blaster with half its shots", Items::BLASTER, blaster->shots_per_cell / 2, true, 0.5f, {0.3f, 0.82f, 1.0f}},
        {"blaster with none left: the bare bar", Items::BLASTER, 0, true, 0.0f, {0.3f, 0.82f, 1.0f}},
        {"a block has no bar", Vox::STONE, 0, false, 0.0f, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The hero's state is set before set_selected, because the bar is checked straight after
        // that call. The item that is not under test gets a fixed value, so nothing carries over
        // from the previous case.
        s.hero->wear[Items::PICK_IRON] = c.item == Items::PICK_IRON ? c.left : full;
        s.hero->ammo[Items::BLASTER] = c.item == Items::BLASTER ? c.left : 0;
        s.hud->set_selected(0, {c.item}, {{c.item, 1}});
        engine::ColorRect* wear = wear_of(HudTestSeam::slots(*s.hud)[0]);
        EXPECT_EQ(wear->visible, c.shown);
        if (!c.shown) continue;
        auto* fill = dynamic_cast<engine::ColorRect*>(wear->find_child("Fill"));
        // The length of the bar is its right anchor, a share of the full width: half the shots
        // give 0.5 and none give 0.
        EXPECT_NEAR(fill->anchor_right, c.fill, 0.02f);
        // The yellow belongs to an exact half. With an odd durability such as 251, full / 2 is 125
        // and the share is about 0.498, so the colour is not compared then, while the length still
        // is.
        if (std::string_view(c.what).find("half worn") == std::string_view::npos || full % 2 == 0) {
            EXPECT_NEAR(fill->color.r, c.colour.r, 0.03f);
            EXPECT_NEAR(fill->color.g, c.colour.g, 0.03f);
        }
    }
}

TEST(HudBelt, a_water_bucket_tints_its_cell_until_another_item_is_shown) {
    // A resource folder of our own that holds the bucket's sprite.
    TempFolder res;
    const std::filesystem::path sprite = res.path / Items::sprite_path(Items::BUCKET_WATER);
    std::filesystem::create_directories(sprite.parent_path());
    engine::Image img(8, 8, engine::ImageFormat::RGBA8);
    img.fill({1, 1, 1, 1});
    ASSERT_TRUE(img.save_png(sprite));
    const char* old = std::getenv("LUMIVARDEN_ASSETS");
    // The old value is copied into a string first, since a later setenv may invalidate the pointer
    // that getenv returned.
    const std::string kept = old ? old : "";
    // The variable points at the temporary folder only while the scene is built. It is put back
    // right after, or removed if it was not set, so that later tests find the environment as it
    // was.
    setenv("LUMIVARDEN_ASSETS", res.path.c_str(), 1);
    HudScene s;
    if (old) setenv("LUMIVARDEN_ASSETS", kept.c_str(), 1);
    else unsetenv("LUMIVARDEN_ASSETS");
    engine::Panel* cell = s.hud->make_cell(HudTestSeam::root(*s.hud), 44);
    s.hud->fill_cell(cell, Items::BUCKET_WATER, 1);
    ASSERT_NE(icon_of(cell)->texture(), nullptr);
    EXPECT_EQ(icon_of(cell)->tint, glm::vec4(0.62f, 0.82f, 1.0f, 1.0f));
    // The same cell is filled again on purpose: its icon control is reused, so a tint that was not
    // reset to white would colour the stone as well.
    s.hud->fill_cell(cell, Vox::STONE, 1);
    EXPECT_EQ(icon_of(cell)->tint, glm::vec4(1.0f));
}

TEST(HudBelt, presses_select_slots_and_two_bag_presses_within_250_ms_act_once) {
    HudScene s;
    double now = 10000.0;
    // The clock reads a local variable by reference, so the test moves time by hand and need not
    // wait for the 250 ms to pass.
    s.hud->clock_ms = [&] { return now; };
    // The press points are taken from the controls' rectangles, so a frame is run before those are
    // read.
    s.frame();
    const engine::Rect2 r = HudTestSeam::slots(*s.hud)[4]->global_rect();
    const glm::dvec2 at(r.position + r.size * 0.5f);
    // Mouse and touch each select the slot, at the same clock value, so 4 is recorded twice: the
    // time window holds for the bag and not for belt slots.
    s.hud->gui_event(engine::InputEvent::button_event(engine::MouseButton::LEFT, true, at));
    s.hud->gui_event(engine::InputEvent::touch_event(1, true, at));
    EXPECT_EQ(s.hero->selected, (std::vector<int>{4, 4}));
    const engine::Rect2 b = HudTestSeam::bag_slot(*s.hud)->global_rect();
    const glm::dvec2 bag(b.position + b.size * 0.5f);
    s.hud->gui_event(engine::InputEvent::button_event(engine::MouseButton::LEFT, true, bag));
    now += 200.0;
    s.hud->gui_event(engine::InputEvent::button_event(engine::MouseButton::LEFT, true, bag));
    // The second press comes 200 ms after the first and is dropped. The third comes 260 ms after
    // the first but only 60 ms after the dropped one, and it must act, so the window runs from the
    // last press that acted and a dropped press does not extend it.
    EXPECT_EQ(s.hero->bag_presses, 1);
    now += 60.0;
    s.hud->gui_event(engine::InputEvent::button_event(engine::MouseButton::LEFT, true, bag));
    EXPECT_EQ(s.hero->bag_presses, 2);
    // The right button does nothing.
    s.hud->gui_event(engine::InputEvent::button_event(engine::MouseButton::RIGHT, true, at));
    EXPECT_EQ(s.hero->selected.size(), 2u);
}

TEST(HudPointTest, panels_slots_and_buttons_count_but_hidden_panels_and_the_crosshair_do_not) {
    HudScene s;
    s.frame();
    const engine::Rect2 slot = HudTestSeam::slots(*s.hud)[0]->global_rect();
    EXPECT_TRUE(s.hud->ui_at(glm::dvec2(slot.position) + 3.0));
    EXPECT_FALSE(s.hud->ui_at({640, 360})) << "the crosshair";
    // The same point is asked again once the pause panel is open, so the panel's visibility alone
    // changes the answer.
    EXPECT_FALSE(s.hud->ui_at({640, 300})) << "the hidden pause panel";
    s.hud->toggle_pause(true);
    EXPECT_TRUE(s.hud->ui_at({640, 300}));
    s.hud->set_burn(1.0);
    s.hud->set_toxin(90, true);
    s.hud->show_scope(true);
    EXPECT_FALSE(s.hud->ui_at({50, 50})) << "full-screen veils ignore the pointer";
    s.hud->set_piloting(true);
    // This point counted as interface at the start of the test; it stops counting once piloting
    // hides the belt.
    EXPECT_FALSE(s.hud->ui_at(glm::dvec2(slot.position) + 3.0));
}

TEST(HudPilot, pilot_mode_hides_belt_and_vitals_and_closes_crafting) {
    HudScene s;
    // The flag is set directly, without opening the panel. Entering pilot mode must clear it, and
    // leaving pilot mode must not bring it back.
    s.hud->crafting_open = true;
    s.hud->set_piloting(true);
    EXPECT_FALSE(s.hud->crafting_open);
    EXPECT_FALSE(HudTestSeam::slots(*s.hud)[3]->visible);
    EXPECT_FALSE(HudTestSeam::hearts(*s.hud)[0]->visible);
    EXPECT_FALSE(HudTestSeam::bag_slot(*s.hud)->visible);
    s.hud->set_piloting(false);
    EXPECT_FALSE(s.hud->crafting_open);
    EXPECT_TRUE(HudTestSeam::foods(*s.hud)[9]->visible);
}

TEST(HudPerf, the_overlay_shows_only_in_perf_mode_with_the_engine_counters) {
    HudScene s;
    engine::RenderStats stats;
    stats.draw_calls = 42;
    stats.primitives = 123456;
    stats.nodes = 900;
    stats.process_ms = 4.3;
    stats.physics_ms = 1.5;
    // The 5 spare bytes must not show: the text says 3 МБ, just as 123456 primitives are shortened
    // to 123к.
    stats.video_memory_bytes = 3 * 1048576 + 5;
    s.hud->render_stats = &stats;
    s.hud->set_debug("FPS 60");
    EXPECT_FALSE(HudTestSeam::debug(*s.hud)->visible);
    s.hud->perf_mode = true;
    // The line is sent again after the mode changes, because what is checked is the text set_debug
    // builds from the mode and counters at that moment.
    s.hud->set_debug("FPS 60");
    EXPECT_TRUE(HudTestSeam::debug(*s.hud)->visible);
    EXPECT_EQ(HudTestSeam::debug(*s.hud)->text(),
              "FPS 60\nвызовов 42 · треугольников 123к · узлов 900\nкадр 4.3 мс · физика 1.5 мс · видеопамять 3 МБ");
    // A driver that does not tell its memory: the field is left out, not shown as 0.
    stats.video_memory_bytes = 0;
    s.hud->set_debug("FPS 60");
    EXPECT_EQ(HudTestSeam::debug(*s.hud)->text(), "FPS 60\nвызовов 42 · треугольников 123к · узлов 900\nкадр 4.3 мс · физика 1.5 мс");
    s.hud->update_layout();
    const engine::Rect2 r = HudTestSeam::debug(*s.hud)->global_rect();
    EXPECT_EQ(r.position.x, 14);
    // The label is held by its bottom edge, 10 px above the end of a 720 px screen, so added lines
    // make it grow upwards.
    EXPECT_NEAR(r.position.y + r.size.y, 720 - 10, 0.5);
    // The status line the game sends is long: it wraps before the belt
    // instead of running on under its slots, and still ends 10 px above the bottom.
    s.hud->set_debug("FPS 60   высота 12.5 м   Терра-1 · равнина   чанков 361 (103 в очереди)");
    s.hud->update_layout();
    const engine::Rect2 wrapped = HudTestSeam::debug(*s.hud)->global_rect();
    EXPECT_LE(wrapped.position.x + wrapped.size.x, HudTestSeam::slots(*s.hud)[0]->global_rect().position.x - 4);
    // Unwrapped, the text has three lines, the status and two of counters, so more than three
    // means that wrapping took place.
    EXPECT_GT(HudTestSeam::debug(*s.hud)->lines().size(), 3u);
    EXPECT_NEAR(wrapped.position.y + wrapped.size.y, 720 - 10, 0.5);
}

// With the shipped pictures every item that names a sprite shows it in an
// item cell, never the flat colour swatch.
TEST(HudBelt, item_cells_show_the_shipped_pictures_not_swatches) {
    HudScene s;
    engine::Panel* cell = s.hud->pod_panel().food_cells()[0];
    auto* icon = dynamic_cast<engine::TextureRect*>(cell->find_child("Icon"));
    auto* swatch = dynamic_cast<engine::ColorRect*>(cell->find_child("Swatch"));
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(swatch, nullptr);
    int pictured = 0;
    for (ItemId item : Items::item_ids()) {
        if (Items::sprite_path(item).empty()) continue;
        s.hud->fill_cell(cell, item, 1);
        EXPECT_FALSE(swatch->visible) << Items::name_of(item);
        EXPECT_NE(icon->texture(), nullptr) << Items::name_of(item);
        ++pictured;
    }
    // Guards the loop itself: if the sprite paths came back empty, each item would be skipped and
    // the checks above would pass without having run.
    EXPECT_GT(pictured, 140);
}
