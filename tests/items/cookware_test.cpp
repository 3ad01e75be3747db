/*
 * Feeds small inventories to the cooking rules and compares what comes out. A table drives
 * Items::cook_recipe with a ware and its contents, checking the dish, the time and the exact items
 * used up. The later tests apply a found recipe to a pot with pot_finish, read contents from JSON,
 * resolve needs that name item groups, and sort items into ingredients, dishes and cookware. The
 * tests share no state, so they can run in any order.
 */
#include "items/cookware.h"

#include <gtest/gtest.h>

#include "items/items.h"
#include "planet/vox.h"

namespace {

using I = Items;

// One row of the table. When out is 0 no recipe may be found, and time and use are then not
// compared.
struct CookCase {
    const char* what;
    ItemId ware;
    Inventory contents;
    ItemId out;  // 0: nothing
    double time;
    // What the recipe consumes, which may be less than contents: three eggs and a mushroom in the
    // pan use two eggs.
    Inventory use;
};

TEST(Cookware, pan_and_pot_outcomes) {
    // Rows differ in one deciding detail. With one egg and two potatoes the egg dishes are out of
    // reach, so the pan falls back to fried potato, takes 40 and leaves the egg.
    const CookCase cases[] = {
        {"pan takes the cheaper mushroom", I::PAN,
         {{I::RAW_CHICKEN, 1}, {I::POTATO, 1}, {I::MUSH_BOROVIK, 1}, {I::MUSHROOM, 1}},
         I::CHICKEN_POTATO_MUSH, 75, {{I::RAW_CHICKEN, 1}, {I::POTATO, 1}, {I::MUSHROOM, 1}}},
        {"egg dishes need two eggs", I::PAN, {{I::EGG, 1}, {I::POTATO, 2}}, I::FRIED_POTATO, 40, {{I::POTATO, 2}}},
        {"pan fries the cheaper fish", I::PAN, {{I::FISH_PIKE, 1}, {I::FISH_PERCH, 1}}, I::FRIED_FISH, 40,
         {{I::FISH_PERCH, 1}}},
        {"poisonous mushrooms fry nothing", I::PAN, {{I::MUSH_POGANKA, 2}}, 0, 0, {}},
        {"two eggs and a mushroom", I::PAN, {{I::EGG, 3}, {I::MUSH_LISICHKA, 1}}, I::EGGS_MUSHROOMS, 45,
         {{I::EGG, 2}, {I::MUSH_LISICHKA, 1}}},
        {"two mushrooms from two kinds", I::PAN, {{I::MUSH_BOROVIK, 1}, {I::MUSH_RYZHIK, 1}}, I::FRIED_MUSHROOMS, 30,
         {{I::MUSH_BOROVIK, 1}, {I::MUSH_RYZHIK, 1}}},
        {"empty pan", I::PAN, {}, 0, 0, {}},
        {"pot soup takes mushrooms in list order", I::POT,
         {{I::BUCKET_WATER, 1}, {I::GRASS_TUFT, 2}, {I::MUSH_BOROVIK, 2}, {I::MUSHROOM, 2}, {I::POTATO, 2}},
         I::MUSHROOM_SOUP, 300,
         {{I::BUCKET_WATER, 1}, {I::GRASS_TUFT, 2}, {I::MUSHROOM, 2}, {I::MUSH_BOROVIK, 1}, {I::POTATO, 2}}},
        {"fish soup takes fish in list order", I::POT,
         {{I::BUCKET_WATER, 1}, {I::FISH_PIKE, 2}, {I::FISH_CARP, 1}, {I::POTATO, 1}}, I::FISH_SOUP, 120,
         {{I::BUCKET_WATER, 1}, {I::FISH_CARP, 1}, {I::FISH_PIKE, 1}, {I::POTATO, 1}}},
        {"plain soup takes every bucket and food", I::POT,
         {{I::BUCKET_WATER, 2}, {I::APPLE, 3}, {I::GRASS_TUFT, 1}}, I::SOUP, 12.5,
         {{I::BUCKET_WATER, 2}, {I::APPLE, 3}}},
        {"one food is too little", I::POT, {{I::BUCKET_WATER, 1}, {I::APPLE, 1}}, 0, 0, {}},
        {"no water, no soup", I::POT, {{I::APPLE, 5}}, 0, 0, {}},
        {"soups are not goods", I::POT, {{I::BUCKET_WATER, 1}, {I::SOUP, 1}, {I::APPLE, 1}}, 0, 0, {}},
        {"chicken soup leaves the egg", I::POT, {{I::BUCKET_WATER, 1}, {I::EGG, 1}, {I::RAW_CHICKEN, 1}, {I::POTATO, 2}},
         I::CHICKEN_SOUP, 120, {{I::BUCKET_WATER, 1}, {I::RAW_CHICKEN, 1}, {I::POTATO, 2}}},
        {"boiled egg leaves the apples", I::POT, {{I::BUCKET_WATER, 1}, {I::EGG, 1}, {I::APPLE, 3}}, I::BOILED_EGG, 60,
         {{I::BUCKET_WATER, 1}, {I::EGG, 1}}},
        {"poisonous mushrooms are goods for plain soup", I::POT, {{I::BUCKET_WATER, 1}, {I::MUSH_SATAN, 2}}, I::SOUP,
         12.5, {{I::BUCKET_WATER, 1}, {I::MUSH_SATAN, 2}}},
        {"any other ware cooks as a pot", Vox::STONE, {{I::BUCKET_WATER, 1}, {I::EGG, 1}}, I::BOILED_EGG, 60,
         {{I::BUCKET_WATER, 1}, {I::EGG, 1}}},
    };
    for (const CookCase& c : cases) {
        // Every row runs through the same checks, so the row's text is what tells a failure apart.
        SCOPED_TRACE(c.what);
        const auto result = Items::cook_recipe(c.ware, c.contents);
        // Leaves the row here because there is no result to dereference below.
        if (c.out == 0) {
            EXPECT_FALSE(result.has_value());
            continue;
        }
        // Fatal, since the lines after it read through the result. A failure here also ends the
        // loop, so later rows go unchecked.
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->out, c.out);
        EXPECT_DOUBLE_EQ(result->time, c.time);
        EXPECT_EQ(result->use, c.use);
        // A group id cannot be subtracted from an inventory, so the recipe has to name the
        // concrete items it picked.
        for (const auto& [item, n] : result->use) EXPECT_FALSE(Items::is_group(item));
    }
}

TEST(Cookware, pot_finish_leaves_empty_buckets) {
    Inventory pot = {{I::BUCKET_WATER, 1}, {I::GRASS_TUFT, 2}, {I::MUSH_BOROVIK, 2}, {I::MUSHROOM, 2}, {I::POTATO, 2}};
    // The recipe is worked out from the full pot first, then pot_finish changes that same pot.
    Items::pot_finish(pot, *Items::pot_recipe(pot));
    // Soup takes three mushrooms, both of the first kind and one borovik, so one borovik stays.
    // The water bucket comes back as an empty one.
    EXPECT_EQ(pot, (Inventory{{I::MUSH_BOROVIK, 1}, {I::BUCKET, 1}, {I::MUSHROOM_SOUP, 1}}));

    Inventory soup = {{I::BUCKET_WATER, 2}, {I::APPLE, 3}, {I::GRASS_TUFT, 1}};
    Items::pot_finish(soup, *Items::pot_recipe(soup));
    // Both buckets are returned, yet the dish count is one. Grass is no part of plain soup and
    // stays in the pot.
    EXPECT_EQ(soup, (Inventory{{I::GRASS_TUFT, 1}, {I::BUCKET, 2}, {I::SOUP, 1}}));

    // No water goes into this dish, so no bucket may appear afterwards.
    Inventory pan = {{I::EGG, 2}};
    Items::pot_finish(pan, *Items::pan_recipe(pan));
    EXPECT_EQ(pan, (Inventory{{I::FRIED_EGGS, 1}}));
}

TEST(Cookware, text_keyed_records) {
    // Keys are item ids written as text. The key that is no number and the negative count must not
    // stop the valid entry from cooking.
    const engine::Json record = engine::Json::parse(R"({"271": 2, "junk": 4, "177": -1})");
    const auto result = Items::cook_recipe(I::PAN, Contents::from_json(record));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->out, I::FRIED_EGGS);
    // An array where an object is expected yields contents that match no recipe.
    EXPECT_FALSE(Items::cook_recipe(I::POT, Contents::from_json(engine::Json::parse("[]"))).has_value());
}

TEST(Cookware, resolve_need) {
    const ItemCount needs[] = {{I::POTATO, 1}, {I::ANY_MUSHROOM, 2}};
    // Five boroviks could fill the group need of two alone, but the single openok is used first
    // and one borovik tops it up.
    EXPECT_EQ(Items::resolve_need({{I::POTATO, 1}, {I::MUSH_BOROVIK, 5}, {I::MUSH_OPENOK, 1}}, needs),
              (Inventory{{I::POTATO, 1}, {I::MUSH_OPENOK, 1}, {I::MUSH_BOROVIK, 1}}));
    // One mushroom short gives an empty result, not a partial list, so empty means the needs are
    // not met.
    EXPECT_TRUE(Items::resolve_need({{I::POTATO, 1}, {I::MUSH_BOROVIK, 1}}, needs).empty());
    // A plain need counted twice must be there twice.
    const ItemCount twice[] = {{I::EGG, 1}, {I::EGG, 1}};
    EXPECT_TRUE(Items::resolve_need({{I::EGG, 1}}, twice).empty());
    EXPECT_EQ(Items::resolve_need({{I::EGG, 2}}, twice), (Inventory{{I::EGG, 2}}));
    const ItemCount plain[] = {{I::BUCKET_WATER, 1}, {I::EGG, 1}};
    // Surplus is fine here: three eggs cover a need of one. Without the water the next check
    // fails.
    EXPECT_TRUE(Items::pot_has({{I::BUCKET_WATER, 1}, {I::EGG, 3}}, plain));
    EXPECT_FALSE(Items::pot_has({{I::EGG, 3}}, plain));
}

TEST(Cookware, ingredients_and_dishes) {
    EXPECT_TRUE(Items::is_pot_ingredient(I::GRASS_TUFT));
    EXPECT_TRUE(Items::is_pot_ingredient(I::EGG));
    EXPECT_TRUE(Items::is_pot_ingredient(I::APPLE));
    EXPECT_FALSE(Items::is_pot_ingredient(I::SOUP));
    EXPECT_FALSE(Items::is_pot_ingredient(Vox::STONE));
    // The pan is pickier than the pot: the apple accepted above is refused here.
    EXPECT_FALSE(Items::is_pan_ingredient(I::MUSH_MUHOMOR));
    EXPECT_FALSE(Items::is_pan_ingredient(I::APPLE));
    EXPECT_TRUE(Items::is_pan_ingredient(I::FISH_BREAM));
    EXPECT_TRUE(Items::is_pan_ingredient(I::MUSH_GRUZD));
    EXPECT_TRUE(Items::is_dish(I::COOKED_CHICKEN));
    EXPECT_TRUE(Items::is_dish(I::COOKED_BEEF));
    EXPECT_FALSE(Items::is_dish(I::RAW_CHICKEN));
    EXPECT_TRUE(Items::is_pan_dish(I::FRIED_FISH));
    EXPECT_FALSE(Items::is_pan_dish(I::SOUP));
    // Adds up the counts, not the kinds: two fried eggs and one soup make 3.
    EXPECT_EQ(Items::dishes_on({{I::FRIED_EGGS, 2}, {I::SOUP, 1}}), 3);
    EXPECT_EQ(Items::dishes_on({}), 0);
    EXPECT_TRUE(Items::is_cookware(I::PAN));
    EXPECT_TRUE(Items::is_cookware(I::POT));
    // Being cookware is a separate question from cook_recipe, which cooks in any ware other than
    // the pan as if it were a pot.
    EXPECT_FALSE(Items::is_cookware(I::STOVE));
}

}  // namespace
