// The item card and the item guide on the headless widget tree: one card in
// the process, what it shows for an item, its voice line and when it closes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/audio_decoder.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/files/user_paths.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "items/items.h"
#include "planet/vox.h"
#include "ui/hud_fixture.h"
#include "ui/item_card.h"
#include "ui/item_guide.h"

namespace {

// The texts of every label of the card, top to bottom.
void collect(engine::Node* n, std::vector<std::string>& out) {
    // Labels named Count are skipped, so they affect neither the texts nor their number. A node is
    // visited before its children, which gives the order of the tree.
    if (auto* l = dynamic_cast<engine::Label*>(n); l && n->name() != "Count") out.push_back(l->text());
    for (int i = 0; i < n->child_count(); ++i) collect(n->child(i), out);
}

std::vector<std::string> texts(ItemCard* card) {
    std::vector<std::string> out;
    collect(card, out);
    return out;
}

// The whole label has to match; a text that is merely part of a longer label does not count.
bool has_text(ItemCard* card, const std::string& t) {
    for (const std::string& s : texts(card))
        if (s == t) return true;
    return false;
}

int cells_in(engine::Node* n, std::string_view name) {
    engine::Node* row = nullptr;
    // A depth-first search that stops descending once a node has the name. It is a std::function
    // because a lambda cannot call itself by name.
    std::function<void(engine::Node*)> find = [&](engine::Node* at) {
        if (at->name() == name) row = at;
        for (int i = 0; i < at->child_count() && !row; ++i) find(at->child(i));
    };
    find(n);
    if (!row) return 0;
    int cells = 0;
    // Direct children that are panels count as cells, other children do not. A card without the
    // row gives 0, the same as an empty row.
    for (int i = 0; i < row->child_count(); ++i) cells += dynamic_cast<engine::Panel*>(row->child(i)) ? 1 : 0;
    return cells;
}

// The open card is shared by the whole process, so the destructor closes it. Its body runs before
// the member scene is destroyed, and no card carries over into the next test. The personal panel
// is marked open because a modal card closes when no panel is open.
struct CardScene {
    HudScene s;
    CardScene() { s.hud->personal_open = true; }
    ~CardScene() { ItemCard::close_card(); }
    ItemCard* open(ItemId item, bool side = false) {
        ItemCard::open(s.hud, item, side);
        // One frame runs after the request so that a replaced card is gone before the tests look.
        // After a refused request the returned card is the earlier one.
        s.frame();
        return ItemCard::current();
    }
};

}  // namespace

TEST(ItemGuide, every_text_names_its_item_in_27_to_92_code_points_under_a_key_of_its_own) {
    std::set<std::string_view> keys;
    for (const ItemGuide::Line& l : ItemGuide::lines()) {
        EXPECT_TRUE(keys.insert(l.key).second) << l.key;
        // Length is counted in code points because a Cyrillic letter takes two bytes in UTF-8, so
        // the byte size would be far too large.
        const size_t n = engine::Utf8::decode(l.text).size();
        EXPECT_GE(n, size_t(ItemGuide::TEXT_MIN)) << l.key;
        EXPECT_LE(n, size_t(ItemGuide::TEXT_MAX)) << l.key;
        // The item number follows the five characters of the prefix: item_190 gives 190. The
        // lookups below then have to lead back from that number to the same key and text.
        const ItemId item = std::stoi(std::string(l.key.substr(5)));
        EXPECT_TRUE(Items::is_known(item)) << l.key;
        EXPECT_EQ(ItemGuide::key_of(item), l.key);
        EXPECT_EQ(ItemGuide::text(item), l.text);
    }
    EXPECT_EQ(keys.size(), 92u);
    // An item without a guide text gives an empty string, not an error.
    EXPECT_EQ(ItemGuide::text(Items::RAW_BEEF), "");
    EXPECT_EQ(ItemCard::voice_path(Items::PAGER), "sounds/tutorial/item_190.ogg");
}

TEST(ItemCard, a_new_card_replaces_the_open_one_and_an_item_below_zero_changes_nothing) {
    CardScene c;
    ItemCard* first = c.open(Items::ROPE);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ItemCard::shown_item(), Items::ROPE);
    // A negative item is refused before anything is closed, so the rope card has to stay.
    c.open(-1);
    EXPECT_EQ(ItemCard::shown_item(), Items::ROPE);
    ItemCard* second = c.open(Items::APPLE);
    EXPECT_NE(second, first);
    EXPECT_EQ(ItemCard::shown_item(), Items::APPLE);
    int cards = 0;
    for (int i = 0; i < c.s.game->child_count(); ++i) cards += dynamic_cast<ItemCard*>(c.s.game->child(i)) ? 1 : 0;
    EXPECT_EQ(cards, 1) << "the replaced card is freed";
    ItemCard::close_card();
    // With no card open the shown item is -1.
    EXPECT_EQ(ItemCard::shown_item(), -1);
}

TEST(ItemCard, rope_shows_its_first_recipe_made_by_hand_and_a_found_item_no_cells) {
    CardScene c;
    ItemCard* rope = c.open(Items::ROPE);
    const Recipe* r = ItemCard::recipe_of(Items::ROPE);
    ASSERT_NE(r, nullptr);
    // The recipe is a pointer into the recipe table, so addresses are compared. Inserting a recipe
    // before index 14 shifts this expectation.
    EXPECT_EQ(r, &Items::recipes()[14]) << "the first of rope's two recipes";
    // The row has one cell for each input and one more.
    EXPECT_EQ(cells_in(rope, "Recipe"), int(r->inputs().size()) + 1);
    EXPECT_TRUE(has_text(rope, "Где: в окне верстака"));
    EXPECT_TRUE(has_text(rope, std::string(Items::name_of(Items::ROPE))));

    ItemCard* found = c.open(Items::APPLE);
    EXPECT_EQ(cells_in(found, "Recipe"), 0);
    EXPECT_TRUE(has_text(found, "Это не делают, а находят или добывают в мире."));
    EXPECT_TRUE(has_text(found, std::string(ItemGuide::text(Items::APPLE))));
}

TEST(ItemCard, the_place_of_each_station_and_the_fuel_cell) {
    struct Case {
        ItemId item;
        const char* where;
    };
    for (const Case k : {Case{Items::IRON_INGOT, "в печи"}, Case{Items::CHEST, "на верстаке"}}) {
        const Recipe* r = ItemCard::recipe_of(k.item);
        ASSERT_NE(r, nullptr);
        // This gives the bare place; the card itself puts the word for "where" and a colon before
        // it, as the rope test shows.
        EXPECT_EQ(ItemCard::where_of(*r), k.where);
    }
    CardScene c;
    const Recipe* ingot = ItemCard::recipe_of(Items::IRON_INGOT);
    ItemCard* card = c.open(Items::IRON_INGOT);
    // Fuel adds a cell of its own when the recipe burns any: one input with fuel makes 1 + 1 + 1 =
    // 3 cells.
    EXPECT_EQ(cells_in(card, "Recipe"), int(ingot->inputs().size()) + (ingot->fuel > 0 ? 1 : 0) + 1);
}

TEST(ItemCard, food_lines_leave_out_activated_charcoal_and_name_the_raw_risk) {
    EXPECT_EQ(ItemCard::food_line(Items::ACTIVE_CHARCOAL), "");
    EXPECT_EQ(ItemCard::food_line(Items::STICK), "");
    const std::string chicken = ItemCard::food_line(Items::RAW_CHICKEN);
    const std::string tail = " · сырым отравиться: 35%";
    // The sizes are unsigned, so a line shorter than the tail would wrap in the subtraction below
    // and make substr throw. The assertion stops the test first.
    ASSERT_GT(chicken.size(), tail.size());
    EXPECT_EQ(chicken.substr(chicken.size() - tail.size()), tail);
    const double v = Items::food_value(Items::APPLE);
    // The calorie figure is the food value times 60, rounded: a value of 4 would read as 4.0 and
    // 240.
    EXPECT_EQ(ItemCard::food_line(Items::APPLE),
              engine::strf("Сытость: %.1f из 20 (≈%d ккал)", v, int(std::lround(v * 60))));
}

TEST(ItemCard, without_a_guide_text_or_voice_file_there_is_no_guide_line_and_no_speaker) {
    CardScene c;
    ItemCard* beef = c.open(Items::RAW_BEEF);
    EXPECT_EQ(beef->voice_button(), nullptr);
    // Raw beef has no guide text, so an additional label here would mean that an empty guide line
    // was added.
    EXPECT_EQ(texts(beef).size(), 3u) << "name, food line, found line";
    EXPECT_FALSE(beef->voice_playing());
}

TEST(ItemCard, every_guide_text_has_its_spoken_line_in_the_game_assets_and_the_pager_card_a_speaker) {
    for (const ItemGuide::Line& l : ItemGuide::lines()) {
        const std::string file =
            engine::resource_path(std::string(ItemCard::VOICE_DIR) + std::string(l.key) + ".ogg").string();
        const engine::PcmStreamPtr voice = engine::AudioDecoder::load_file(file);
        // A missing or undecodable file ends the test at once, because the length below is read
        // through this pointer.
        ASSERT_TRUE(voice) << file;
        EXPECT_GT(voice->length_seconds(), 1.0) << l.key;
    }
    CardScene c;
    ItemCard* pager = c.open(Items::PAGER);
    EXPECT_NE(pager->voice_button(), nullptr);
}

TEST(ItemCard, an_undecodable_voice_file_shows_no_speaker) {
    TempFolder res;
    std::filesystem::create_directories(res.path / "sounds/tutorial");
    std::ofstream(res.path / "sounds/tutorial/item_163.ogg") << "not a sound";
    const char* was = std::getenv("LUMIVARDEN_ASSETS");
    // The old value is copied because setenv may invalidate the pointer from getenv. From then on
    // that pointer just tells whether the variable was set.
    const std::string keep = was ? was : "";
    setenv("LUMIVARDEN_ASSETS", res.path.c_str(), 1);
    {
        // The inner block ends the scene while the variable still names the temporary folder,
        // before the old value returns.
        CardScene c;
        ItemCard* chest = c.open(Items::CHEST);
        EXPECT_EQ(chest->voice_button(), nullptr);
    }
    // A variable that was unset is removed again, since an empty value would not be the same state
    // for later tests.
    if (was) setenv("LUMIVARDEN_ASSETS", keep.c_str(), 1);
    else unsetenv("LUMIVARDEN_ASSETS");
}

TEST(ItemCard, a_modal_card_closes_after_its_panel_and_a_side_card_stays) {
    CardScene c;
    c.s.hud->crafting_open = true;
    // With the personal panel marked closed, crafting is the one panel holding the card open, so
    // clearing its flag must close the card on the next frame.
    c.s.hud->personal_open = false;
    c.open(Items::ROPE);
    c.s.hud->crafting_open = false;
    c.s.frame();
    EXPECT_EQ(ItemCard::shown_item(), -1);
    ItemCard* side = c.open(Items::APPLE, true);
    // No panel is open during this half second, which would close a modal card.
    c.s.run(0.5);
    EXPECT_EQ(ItemCard::shown_item(), Items::APPLE);
    EXPECT_EQ(side->panel()->mouse_filter, engine::MouseFilter::IGNORE);
    EXPECT_EQ(side->control_at({1280 - 100, 300}), nullptr) << "a side card lets every click pass";
}

TEST(ItemCard, the_question_marks_open_the_card_and_pressing_understood_closes_it) {
    CardScene c;
    c.s.hero->inventory = {{Items::ROPE, 2}};
    // The order list decides which item sits in which cell, so rope is in cell 0. That cell has to
    // be selected before the guide is asked for.
    c.s.hero->order = {Items::ROPE};
    c.s.hud->toggle_personal(true, c.s.hero->inventory, {});
    c.s.hud->personal().select_cell(0);
    c.s.hud->personal().guide_from_bag();
    c.s.frame();
    ASSERT_EQ(ItemCard::shown_item(), Items::ROPE);
    std::function<engine::Button*(engine::Node*)> ok = [&](engine::Node* n) -> engine::Button* {
        if (auto* b = dynamic_cast<engine::Button*>(n); b && b->text() == "Понятно") return b;
        for (int i = 0; i < n->child_count(); ++i)
            if (engine::Button* b = ok(n->child(i))) return b;
        return nullptr;
    };
    engine::Button* understood = ok(ItemCard::current());
    ASSERT_NE(understood, nullptr);
    // The card is closed within the press itself, with no frame in between, so the button pointer
    // must not be used afterwards.
    understood->press();
    EXPECT_EQ(ItemCard::shown_item(), -1);
}
